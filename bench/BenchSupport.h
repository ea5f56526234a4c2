// Runs the registered benchmarks and prints, after Google Benchmark's own table, the ratio of
// two of them by name: the figure a goal is stated in ("load time / read time: 1.3").
#pragma once

#include <string>

namespace qolmar::bench {

// Returns the process exit code.
int runAndPrintRatio(int argc, char** argv, const std::string& numerator,
                     const std::string& denominator, const std::string& label);

}  // namespace qolmar::bench
