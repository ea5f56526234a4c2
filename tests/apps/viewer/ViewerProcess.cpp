/*
 * Runs a program as a child process through fork and execv, and compares the picture its window
 * shows with an expected screen. The child is reaped once, either by waitForExit, which stores the
 * code in exit_, or by the destructor, which acts only while exit_ is empty. The two screen
 * functions keep no state and run in sequence: screenFromWindow turns a captured image into
 * palette indices, then sameApartFromCursorLine compares these with the expected ones.
 */
#include "ViewerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/Letterbox.h"
#include "platform/Palette.h"

namespace qolmar::test {

std::uint64_t monotonicMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

ViewerProcess::ViewerProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory, const std::string& errorFile,
                             std::vector<std::string> environment) {
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // argv points into the strings of args, so args must not change from here until execv; the
    // null pointer ends the list.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // Opened before chdir, so a relative errorFile is resolved against the parent's directory,
        // while a relative program is looked up from the new one.
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        // putenv keeps the pointer instead of copying; the child's own copy of environment lives
        // until execv.
        for (std::string& entry : environment)
            putenv(entry.data());
        if (chdir(directory.c_str()) == 0)
            execv(program.c_str(), argv.data());
        // A failed chdir or execv shows up as exit code 127, with pid() still positive. _exit
        // skips the exit handlers and stream buffers copied from the parent.
        _exit(127);
    }
}

ViewerProcess::~ViewerProcess() {
    // Once exit_ is set the pid has been reaped and the system may reuse it, so it must not be
    // signalled.
    if (pid_ > 0 && !exit_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> ViewerProcess::waitForExit(int timeoutMs) {
    if (pid_ <= 0 || exit_)
        return exit_;
    const std::uint64_t end = monotonicMs() + static_cast<std::uint64_t>(timeoutMs);
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // A child ended by SIGKILL (9) gives 137.
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_;
        }
        // Tested after waitpid, so a timeout of 0 still polls once.
        if (monotonicMs() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool screenFromWindow(const WindowImage& image, Framebuffer& screen) {
    if (image.width <= 0 || image.height <= 0)
        return false;
    const Letterbox picture = Letterbox::fit(image.width, image.height);
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            const ScreenPoint w = picture.toWindow(x, y);
            if (w.x < 0 || w.y < 0 || w.x >= image.width || w.y >= image.height)
                return false;
            const std::uint32_t rgb = image.at(w.x, w.y);
            const auto index = paletteIndexOf({static_cast<std::uint8_t>(rgb >> 16),
                                               static_cast<std::uint8_t>(rgb >> 8),
                                               static_cast<std::uint8_t>(rgb)});
            if (!index)
                return false;
            // A later false return leaves the pixels stored so far in screen.
            screen.putPixel(x, y, *index);
        }
    }
    return true;
}

bool sameApartFromCursorLine(const Framebuffer& viewer, const Framebuffer& expected,
                             std::string& why) {
    std::set<int> columns;
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            if (viewer.pixel(x, y) == expected.pixel(x, y))
                continue;
            const bool inPlot = x >= 138 && x <= 637 && y >= 15 && y <= 305;
            if (inPlot) {
                columns.insert(x);
                // With cursor lines at columns 200 and 450 the set holds two entries and passes; a
                // difference at column 300 makes it three and fails at that pixel.
                if (columns.size() <= 2)
                    continue;
            }
            why = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                  std::to_string(viewer.pixel(x, y)) + ", expected " +
                  std::to_string(expected.pixel(x, y)) +
                  (inPlot ? " (a third column of the plot differs)" : "");
            return false;
        }
    }
    return true;
}

}  // namespace qolmar::test
