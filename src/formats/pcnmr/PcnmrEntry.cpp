/*
 * Gathers what the registry needs for PCNMR files into one constant, through which the sniffer,
 * the reader and the conversion operations are reached.
 */
#include "formats/pcnmr/PcnmrEntry.h"

#include "formats/pcnmr/KeywordHeader.h"
#include "formats/pcnmr/PcnmrOperations.h"
#include "formats/pcnmr/PcnmrReader.h"

namespace qolmar {

namespace {
const PcnmrOperations kOperations;
}  // namespace

FileFormat sniffPcnmr(const SniffInput& file) {
    // The length is tested first, so the keyword test never sees a head shorter than 8 bytes.
    return file.head.has(0, 8) && isKeywordHeaderStart(file.head.data()) ? FileFormat::Pcnmr
                                                                         : FileFormat::Default;
}

const Family kPcnmrFamily{
    .code = FileFormat::Pcnmr,
    .name = "PCNMR",
    .tag = " PCNMR",
    .cliName = "pcnmr",
    .setForm = SetForm::File,
    .sniff = sniffPcnmr,
    .read = readOfOneFormat<readPcnmr>,
    .operations = &kOperations,
    .fileExtension = ".pcn",
};

}  // namespace qolmar
