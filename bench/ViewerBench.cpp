// The viewer as a user starts it, measured from outside on an X server (bench/viewer-first-frame
// and bench/viewer-idle-cpu run it on a virtual one):
//
//   bench_viewer first-frame [RUNS]   the time from starting qolmar to the moment its window
//                                     shows the main screen (as qolmar-cli render draws it) on
//                                     the X server; the median and the range of RUNS starts
//   bench_viewer idle-cpu [SECONDS]   the CPU time the started viewer takes while left alone for
//                                     SECONDS (10), as a share of one core. Goal: under 0.2%.
//
// Each run starts the viewer in an empty temporary directory, with its settings file in that
// directory (there is none, so the user's own settings play no part), and ends it with q and
// Enter.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ViewerProcess.h"
#include "XWindowProbe.h"
#include "platform/PngFile.h"

namespace {

using qolmar::Framebuffer;
using qolmar::test::monotonicMs;
using qolmar::test::ViewerProcess;
using qolmar::test::XWindowProbe;

constexpr std::uint64_t kTimeoutMs = 20000;

// utime + stime of a process, in seconds, from /proc.
double cpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name in parentheses; utime and stime are fields 14 and 15.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i >= 14)
            ticks += std::atof(field.c_str());
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Session {
    std::filesystem::path dir;
    Framebuffer expected;
};

std::string settingsVariable(const Session& s) {
    return "QOLMAR_SETTINGS=" + (s.dir / "qolmar.sta").string();
}

bool prepare(Session& s) {
    char name[] = "/tmp/qolmar-bench-XXXXXX";
    if (mkdtemp(name) == nullptr)
        return false;
    s.dir = name;
    std::filesystem::create_directories(s.dir / "start");
    ViewerProcess render(QOLMAR_CLI, {"render", (s.dir / "expected.png").string()},
                         (s.dir / "start").string(), (s.dir / "render.err").string(),
                         {settingsVariable(s)});
    return render.waitForExit(static_cast<int>(kTimeoutMs)) == 0 &&
           qolmar::readPng((s.dir / "expected.png").string(), s.expected);
}

// Starts the viewer; when its window shows the main screen, returns the milliseconds that took
// and leaves the viewer running in viewer and its window in window. -1 on failure.
long startViewer(const Session& s, XWindowProbe& probe, std::unique_ptr<ViewerProcess>& viewer,
                 unsigned long& window) {
    qolmar::test::xdotool("mousemove 0 0");
    const std::uint64_t t0 = monotonicMs();
    viewer = std::make_unique<ViewerProcess>(
        QOLMAR_VIEWER, std::vector<std::string>{}, (s.dir / "start").string(),
        (s.dir / "viewer.err").string(), std::vector<std::string>{settingsVariable(s)});
    Framebuffer shown;
    std::string why;
    window = 0;
    while (monotonicMs() - t0 < kTimeoutMs) {
        // Looked up every time: SDL may replace its first window by another one for the renderer.
        window = probe.findWindow("qolmar", viewer->pid());
        if (window != 0 && qolmar::test::screenFromWindow(probe.capture(window), shown) &&
            qolmar::test::sameApartFromCursorLine(shown, s.expected, why))
            return static_cast<long>(monotonicMs() - t0);
        usleep(1000);
    }
    std::fprintf(stderr, "bench_viewer: %s\n", window == 0 ? "no window" : why.c_str());
    return -1;
}

bool quit(ViewerProcess& viewer, unsigned long window) {
    const std::string target = "key --window " + std::to_string(window) + " ";
    qolmar::test::xdotool(target + "q");
    usleep(300000);
    qolmar::test::xdotool(target + "Return");
    return viewer.waitForExit(static_cast<int>(kTimeoutMs)) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "first-frame" && mode != "idle-cpu") {
        std::fprintf(stderr, "usage: bench_viewer first-frame [RUNS] | idle-cpu [SECONDS]\n");
        return 2;
    }
    XWindowProbe probe;
    if (!probe.connected()) {
        std::fprintf(stderr, "bench_viewer: no X server answers (DISPLAY is not set?)\n");
        return 1;
    }
    Session s;
    if (!prepare(s)) {
        std::fprintf(stderr, "bench_viewer: qolmar-cli render failed\n");
        return 1;
    }
    int status = 0;
    std::unique_ptr<ViewerProcess> viewer;
    unsigned long window = 0;
    if (mode == "first-frame") {
        const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
        std::vector<long> times;
        for (int i = 0; i < runs; ++i) {
            const long ms = startViewer(s, probe, viewer, window);
            if (ms < 0) {
                std::fprintf(stderr, "bench_viewer: the viewer did not show its screen\n");
                status = 1;
                break;
            }
            if (!quit(*viewer, window)) {
                std::fprintf(stderr, "bench_viewer: the viewer did not end on q and Enter\n");
                status = 1;
                break;
            }
            times.push_back(ms);
        }
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            std::printf(
                "viewer start to first frame on the X server: median %ld ms (%ld .. %ld "
                "ms over %zu starts)\n",
                times[times.size() / 2], times.front(), times.back(), times.size());
        }
    } else {
        const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
        if (startViewer(s, probe, viewer, window) < 0) {
            std::fprintf(stderr, "bench_viewer: the viewer did not show its screen\n");
            status = 1;
        } else {
            usleep(1000000);  // past start-up
            const double cpu0 = cpuSecondsOf(viewer->pid());
            const std::uint64_t t0 = monotonicMs();
            usleep(static_cast<useconds_t>(seconds) * 1000000);
            const double cpu = cpuSecondsOf(viewer->pid()) - cpu0;
            const double wall = static_cast<double>(monotonicMs() - t0) / 1000.0;
            std::printf(
                "idle viewer: CPU time %.0f ms in %.1f s = %.2f%% of one core (goal: "
                "under 0.2%%)\n",
                cpu * 1000.0, wall, 100.0 * cpu / wall);
            if (!quit(*viewer, window))
                status = 1;
        }
    }
    viewer.reset();
    std::filesystem::remove_all(s.dir);
    return status;
}
