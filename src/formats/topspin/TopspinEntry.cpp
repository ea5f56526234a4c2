/*
 * Describes TopSpin to the registry as a folder target, setting its operations but no sniffer or
 * reader.
 */
#include "formats/topspin/TopspinEntry.h"

#include "formats/topspin/TopspinOperations.h"

namespace qolmar {

namespace {
const TopspinOperations kOperations;
}  // namespace

const Family kTopspinTarget{
    .code = ModernTarget::Topspin,
    .name = "TopSpin",
    .cliName = "topspin",
    .setForm = SetForm::Folder,
    .operations = &kOperations,
};

}  // namespace qolmar
