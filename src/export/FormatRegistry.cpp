/*
 * Holds the constant operations objects of the formats and finds one by its target's code. They
 * are shared by all lookups, so what changes during a run belongs in the Converter.
 */
#include "export/FormatRegistry.h"

#include <array>
#include <cstddef>

#include "export/calm/CalmOperations.h"
#include "export/disnmr/DisnmrOperations.h"
#include "export/jcamp/JcampOperations.h"
#include "export/pcnmr/PcnmrOperations.h"
#include "export/topspin/TopspinOperations.h"
#include "export/uxnmr/UxnmrOperations.h"
#include "export/winnmr/WinnmrOperations.h"

namespace qolmar {

namespace {

const CalmOperations kCalm;
const PcnmrOperations kPcnmr;
const DisnmrOperations kDisnmr;
// The WIN-NMR and UXNMR classes serve two codes each, told apart by the FileFormat given to the
// constructor.
const WinnmrOperations kWinnmr(FileFormat::Winnmr);
const UxnmrOperations kUxnmrBinary(FileFormat::UxnmrBinary);
const UxnmrOperations kUxnmrAscii(FileFormat::UxnmrAscii);
const WinnmrOperations kWinnmrAscii(FileFormat::WinnmrAscii);
const TopspinOperations kTopspin;
const JcampOperations kJcamp;

// Indexed by the target's code.
const std::array<const FormatOperations*, kExportTargetCount> kOperations = {
    nullptr,        // 0 default
    &kCalm,         // 1 CALM
    nullptr,        // 2 XL100
    &kPcnmr,        // 3 PCNMR
    &kDisnmr,       // 4 DISNMR
    &kWinnmr,       // 5 WINNMR
    &kUxnmrBinary,  // 6 UXNMR BINARY
    &kUxnmrAscii,   // 7 UXNMR ASCII
    &kWinnmrAscii,  // 8 WINNMR ASCII
    &kTopspin,      // 9 TopSpin experiment folder
    &kJcamp,        // 10 JCAMP-DX spectrum
};

}  // namespace

// A byte outside the family table has code 255, which fails the bound and gives null like entries
// 0 and 2; callers must test for it.
const FormatOperations* formatOperations(ExportTarget target) {
    const std::size_t code = target.code();
    return code < kOperations.size() ? kOperations[code] : nullptr;
}

}  // namespace qolmar
