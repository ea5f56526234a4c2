/*
 * Ties the CALM functions together in one constant entry, through which the registry's users reach
 * them. Detection looks only at the header in the file's first bytes, while reading, conversion
 * and writing are passed on to the functions named in the entry.
 */
#include "formats/calm/CalmEntry.h"

#include <cmath>

#include "formats/calm/CalmOperations.h"
#include "formats/calm/CalmReader.h"
#include "formats/calm/CalmWriter.h"
#include "spectrum/SpectrumHeader.h"

namespace qolmar {

namespace {
const CalmOperations kOperations;
}  // namespace

FileFormat sniffCalm(const SniffInput& file) {
    // Unlike the reader, the sign of size is left alone.
    SpectrumHeader h;
    // A head from which no header can be read is simply not CALM.
    if (!SpectrumHeader::read(file.head, h))
        return FileFormat::Default;
    // Width and step are known to be finite before stepMatchesSize compares them with the size.
    const bool calm = h.dataType == 1 && std::isfinite(h.widthHz) && std::isfinite(h.hzPerPoint) &&
                      stepMatchesSize(h);
    return calm ? FileFormat::Calm : FileFormat::Default;
}

const Family kCalmFamily{
    .code = FileFormat::Calm,
    .name = "CALM",
    .tag = "  CALM",
    .cliName = "calm",
    .setForm = SetForm::File,
    .sniff = sniffCalm,
    .read = readOfOneFormat<readCalm>,
    .operations = &kOperations,
    .writeLoaded =
        [](const Spectrum& s, std::string_view path, bool replaceExisting) {
            // Only the shown range is written, to match what the export does for other families.
            return WriteCalmFile(s, path, CalmRange::Shown, replaceExisting);
        },
    .holdsInMemoryHeader = true,
    .fileExtension = ".cal",
};

}  // namespace qolmar
