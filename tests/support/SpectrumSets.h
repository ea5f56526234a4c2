// Writers of small file sets of the UXNMR family (formats 5 to 8), processed or a decay, with
// known parameters and values, as a spectrometer would leave them: for the converter's tests,
// the command-line tests and the benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spectrum/FileFormat.h"
#include "support/TempDir.h"

namespace qolmar::test {

struct SetSpec {
    FileFormat format = FileFormat::UxnmrAscii;  // 5 to 8
    bool processed = true;
    int points = 1024;  // processed: points of each part; a decay: its values
    double widthHz = 5000.0;
    double freq = 400.0;
    double offsetPpm = 10.0;  // the left end
    int td = 2048;
    bool imaginary = true;  // processed: write the imaginary part too
};

// The values a set holds: the real part (or the decay) and the imaginary part, magnitudes up
// to about 1e6 so that loading them needs the reduction to 16 bits.
std::vector<double> realValues(int n, bool processed);
std::vector<double> imaginaryValues(int n);

// Writes the set into dir (UXNMR: into dir/sub/, created; WIN-NMR: dir/sub + extensions) and
// returns the path of its data file ("fid" or "1r", BASE.fid or BASE.1r).
std::string writeSpectrumSet(const TempDir& dir, std::string_view sub, const SetSpec& spec);

}  // namespace qolmar::test
