// CPU time of an idle viewer: the SDL backend's window with a drawn screen and a polling main
// loop (read the mouse, take the keys, and wait in idle when nothing happened), left alone for
// 10 seconds. Prints the process's CPU time over that time as a share of one core. Goal: under 1%.
// Needs a display; bench/idle-cpu runs it on a virtual X server.
//
// bench_idle_cpu [SECONDS [IDLE_MS]]: IDLE_MS is the wait the loop gives idle (kIdlePollMs).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qolmar;
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int idleMs = argc > 2 ? std::atoi(argv[2]) : kIdlePollMs;
    std::string error;
    auto backend = SdlBackend::create({}, error);
    if (backend == nullptr) {
        std::fprintf(stderr, "bench_idle_cpu: %s\n", error.c_str());
        return 1;
    }
    Platform platform(std::move(backend));
    Backend& b = platform.backend();
    Graphics& g = platform.graphics();
    g.initGraph();
    g.setFillStyle(FillStyle::Solid, 15);
    g.bar(0, 307, 639, 349);
    g.bar(0, 0, 136, 305);
    g.setColor(0);
    g.setTextStyle(kSmallFont, kHorizontalDir, 4);
    g.outTextXY(10, 320, "idle");
    b.resetMouse();
    b.showPointer();
    b.present();

    const double cpuStart = cpuSeconds();
    const std::uint64_t start = b.milliseconds();
    const std::uint64_t end = start + static_cast<std::uint64_t>(seconds) * 1000;
    long passes = 0, idles = 0;
    while (b.milliseconds() < end) {
        ++passes;
        const MouseState m = b.readMouse();
        bool busy = m.buttons != 0;
        while (b.keyWaiting()) {
            b.readKey();
            busy = true;
        }
        if (!busy) {
            b.idle(idleMs);
            ++idles;
        }
    }
    const double wall = static_cast<double>(b.milliseconds() - start) / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    std::printf("idle SDL event loop: %ld passes (%ld idle waits of %d ms) in %.1f s\n", passes,
                idles, idleMs, wall);
    std::printf("CPU time %.1f ms = %.2f%% of one core (goal: under 1%%)\n", cpu * 1000.0,
                100.0 * cpu / wall);
    return 0;
}
