#include "spectrum/FileFormat.h"

#include <array>

namespace qolmar {

namespace {
constexpr std::array<std::string_view, kFileFormatCount> kNames = {
    "default",      "CALM",        "XL100",        "PCNMR",   "DISNMR",  "WINNMR",
    "UXNMR BINARY", "UXNMR ASCII", "WINNMR ASCII", "TopSpin", "JCAMP-DX"};
constexpr std::array<std::string_view, kFileFormatCount> kTags = {
    "",       "  CALM", "  XL100", " PCNMR", " DISNMR", " WINNMR",
    " UXNMR", " UXNMR", " WINNMR", "",       "  JCAMP"};
}  // namespace

std::string_view formatName(FileFormat format) {
    const auto code = static_cast<std::size_t>(format);
    return code < kNames.size() ? kNames[code] : kNames[0];
}

std::string_view formatTag(FileFormat format) {
    const auto code = static_cast<std::size_t>(format);
    return code < kTags.size() ? kTags[code] : kTags[0];
}

std::string_view statusText(ReadStatus status) {
    switch (status) {
        case ReadStatus::Success:
            return "success";
        case ReadStatus::IoError:
            return "input/output error: the file cannot be opened or read";
        case ReadStatus::NoMemory:
            return "not enough memory";
        case ReadStatus::InvalidFile:
            return "not a valid file of this format";
        case ReadStatus::NoFormat:
            return "no format: the file is not a spectrum of a known family";
    }
    return "unknown status";
}

}  // namespace qolmar
