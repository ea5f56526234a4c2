#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace qolmar::bench {

namespace {

// Keeps the real time per iteration of every run it reports, by benchmark name.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int runAndPrintRatio(int argc, char** argv, const std::string& numerator,
                     const std::string& denominator, const std::string& label) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto n = reporter.times.find(numerator);
    const auto d = reporter.times.find(denominator);
    if (n == reporter.times.end() || d == reporter.times.end() || d->second <= 0) {
        std::fprintf(stderr, "ratio %s: a benchmark did not run\n", label.c_str());
        return 1;
    }
    std::printf("%s: %.2f\n", label.c_str(), n->second / d->second);
    return 0;
}

}  // namespace qolmar::bench
