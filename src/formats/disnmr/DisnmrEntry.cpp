/*
 * Recognises a DISNMR file by comparing its length with the size its header states, and ties that
 * test, the reader and the conversion operations into one registry entry.
 */
#include "formats/disnmr/DisnmrEntry.h"

#include "formats/disnmr/DisnmrLayout.h"
#include "formats/disnmr/DisnmrOperations.h"
#include "formats/disnmr/DisnmrReader.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {
const DisnmrOperations kOperations;
constexpr std::size_t kSizeOffset = disnmrField(param::kSize);
}  // namespace

FileFormat sniffDisnmr(const SniffInput& file) {
    // All three bytes of the size must lie within the head before they are loaded.
    if (!file.head.has(kSizeOffset, kDisnmrValueBytes))
        return FileFormat::Default;
    const std::int64_t samples = loadBe24(file.head.data() + kSizeOffset);
    // A size of 1024 needs exactly 768 + 3072 = 3840 bytes; one byte more or less is refused.
    const bool disnmr = samples > 0 && samples * static_cast<std::int64_t>(kDisnmrValueBytes) +
                                               static_cast<std::int64_t>(kDisnmrHeaderBytes) ==
                                           file.fileSize;
    return disnmr ? FileFormat::Disnmr : FileFormat::Default;
}

const Family kDisnmrFamily{
    .code = FileFormat::Disnmr,
    .name = "DISNMR",
    .tag = " DISNMR",
    .cliName = "disnmr",
    .setForm = SetForm::File,
    .sniff = sniffDisnmr,
    .read = readOfOneFormat<readDisnmr>,
    .operations = &kOperations,
    .fileExtension = ".dis",
};

}  // namespace qolmar
