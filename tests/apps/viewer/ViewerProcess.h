// The viewer as a separate process on the test's X server: started in a directory of the test's
// choosing, its window's picture read back as the 640 x 350 screen it shows, and its end awaited.
// Used by the end-to-end test and by the viewer's start-up and idle measurements.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "XWindowProbe.h"
#include "platform/Framebuffer.h"

namespace qolmar::test {

// Milliseconds of a monotonic clock.
std::uint64_t monotonicMs();

class ViewerProcess {
  public:
    // Starts program with the arguments, its current directory set to directory, its standard
    // error written to errorFile and the environment as this process's with the NAME=value
    // entries of environment set on top. pid() is -1 when it could not be started.
    ViewerProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& directory, const std::string& errorFile,
                  std::vector<std::string> environment = {});
    // A process still running is killed and reaped.
    ~ViewerProcess();
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The exit code once the process has ended within timeoutMs (128 + the signal for one
    // killed by a signal); nothing while it still runs.
    std::optional<int> waitForExit(int timeoutMs);

  private:
    pid_t pid_ = -1;
    std::optional<int> exit_;
};

// The screen a window shows: each screen pixel read at the window pixel that shows its centre,
// as the window scales the 4:3 picture. False when the window is not there yet or a pixel read is
// not one of the sixteen colours (a picture still being drawn or scaled with smoothing).
bool screenFromWindow(const WindowImage& image, Framebuffer& screen);

// True when two screens are the same apart from the plot's cursor line, which follows the host
// pointer: every pixel that differs lies in the plot area (columns 138..637, rows 15..305) and
// in at most two columns, the cursor line's place in either screen. Otherwise false, with the
// first difference that is not explained so in why.
bool sameApartFromCursorLine(const Framebuffer& viewer, const Framebuffer& expected,
                             std::string& why);

}  // namespace qolmar::test
