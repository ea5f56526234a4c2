// Runs the registered benchmarks and prints, after Google Benchmark's own table, the ratio of
// two of them by name: the figure a goal is stated in ("load time / read time: 1.3").
#pragma once

#include <string>
#include <vector>

namespace qolmar::bench {

struct Ratio {
    std::string numerator;
    std::string denominator;
    std::string label;
};

// Returns the process exit code: 1 when a benchmark of a ratio did not run.
int runAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios);
// Runs program with the arguments (argv[0] is program), its standard output to /dev/null, and
// waits for it: true when it ends with exit code 0.
bool runProcess(const std::string& program, const std::vector<std::string>& arguments);

inline int runAndPrintRatio(int argc, char** argv, const std::string& numerator,
                            const std::string& denominator, const std::string& label) {
    return runAndPrintRatios(argc, argv, {{numerator, denominator, label}});
}

}  // namespace qolmar::bench
