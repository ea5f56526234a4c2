/*
 * Binds detection, reading and operations for this format into one registry entry; the operations
 * object is a file-scope constant because the entry keeps its address.
 */
#include "formats/jcamp/JcampEntry.h"

#include "formats/jcamp/JcampOperations.h"
#include "formats/jcamp/JcampReader.h"

namespace qolmar {

namespace {
const JcampOperations kOperations;
}  // namespace

const Family kJcampFamily{
    .code = FileFormat::Jcamp,
    .name = "JCAMP-DX",
    .tag = "  JCAMP",
    .cliName = "jcamp",
    .setForm = SetForm::File,
    .sniffPath = isJcampFile,
    .read = readOfOneFormat<readJcamp>,
    .operations = &kOperations,
    .fileExtension = ".jdx",
};

}  // namespace qolmar
