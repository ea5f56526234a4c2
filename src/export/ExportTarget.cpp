/*
 * Gives the display name of an export target, testing the modern targets first because family() is
 * empty for their codes.
 */
#include "export/ExportTarget.h"

namespace qolmar {

std::string_view exportTargetName(ExportTarget target) {
    if (const auto modern = target.modern()) {
        switch (*modern) {
            case ModernTarget::Topspin:
                return "TopSpin";
            case ModernTarget::Jcamp:
                return "JCAMP-DX";
        }
    }
    return formatName(target.family().value_or(FileFormat::Default));
}

}  // namespace qolmar
