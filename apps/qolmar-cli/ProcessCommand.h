// "qolmar-cli process": turns a free induction decay into a processed spectrum (transform,
// digital filter, window, zero filling, phase) and writes it as convert writes a spectrum, with
// the same targets, safe replacement, --out-dir names and exit codes.
//
//   process INPUT OUTPUT [--to TARGET] [--window W] [--lb HZ] [--gb G] [--ssb N] [--size N]
//           [--phase P0,P1|auto] [--force]
//   process --out-dir DIR [options] INPUT...
//
// INPUT is a decay's data file or an experiment directory (which stands for its fid here, not
// for its processed spectrum). Each option left out takes the processing parameters stored with
// the decay, or the default without them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "formats/FormatRegistry.h"
#include "platform/HeapBudget.h"

namespace qolmar {

struct ProcessRequest {
    std::vector<std::string> paths = {};  // INPUT OUTPUT, or the inputs of --out-dir
    std::string family = std::string(kDefaultProcessTarget);        // --to
    std::string window = {};                                        // --window; empty: stored WDW
    std::string lb = {}, gb = {}, ssb = {}, size = {}, phase = {};  // as typed; empty: stored
    std::string outDir = {};
    bool force = false;
    bool progress = false;
};

// The whole command: 0 when every input was processed and written, 2 otherwise (one line on err
// a failure; nothing is written for an input that fails).
int runProcess(std::ostream& out, std::ostream& err, const ProcessRequest& request,
               HeapBudget& heap);

// The text of --help on the options' defaults and OUTPUT.
extern const std::string kProcessHelp;

}  // namespace qolmar
