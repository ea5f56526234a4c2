/*
 * Runs the registered benchmarks through a console reporter that also remembers a time for each
 * benchmark, then divides those times in pairs and prints the quotients. Apart from that, it
 * starts a child process and waits for it to end, so that a benchmark can time a whole program.
 */
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

extern char** environ;

namespace qolmar::bench {

namespace {

// Keeps the real time per iteration of every run it reports, by benchmark name.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Of the aggregates of a repeated benchmark only the median is kept; a plain run is
            // kept as it is. A later match under the same name replaces the earlier one.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                // The time is in the benchmark's own unit, so both sides of a ratio must be
                // registered with the same unit.
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

bool runProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must stay unchanged until the spawn has
    // returned.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

int runAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int status = 0;
    for (const Ratio& r : ratios) {
        const auto n = reporter.times.find(r.numerator);
        const auto d = reporter.times.find(r.denominator);
        // A benchmark left out by a filter ends here too; the remaining ratios are still printed.
        if (n == reporter.times.end() || d == reporter.times.end() || d->second <= 0) {
            std::fprintf(stderr, "ratio %s: a benchmark did not run\n", r.label.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: %.2f\n", r.label.c_str(), n->second / d->second);
    }
    return status;
}

}  // namespace qolmar::bench
