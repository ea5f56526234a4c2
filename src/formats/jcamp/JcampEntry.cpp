#include "formats/jcamp/JcampEntry.h"

#include "formats/jcamp/JcampOperations.h"

namespace qolmar {

namespace {
const JcampOperations kOperations;
}  // namespace

const Family kJcampTarget{
    .code = ModernTarget::Jcamp,
    .name = "JCAMP-DX",
    .cliName = "jcamp",
    .setForm = SetForm::File,
    .operations = &kOperations,
    .fileExtension = ".jdx",
};

}  // namespace qolmar
