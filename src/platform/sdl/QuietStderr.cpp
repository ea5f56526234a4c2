/*
 * Points descriptor 2 at the null device and later restores it from a duplicate; if redirecting
 * fails, stderr stays as it was.
 */
#include "platform/sdl/QuietStderr.h"

#include <cstdio>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qolmar {

QuietStderr::QuietStderr() {
#ifndef _WIN32
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0 || ::dup2(null, STDERR_FILENO) < 0) {
        if (saved_ >= 0)
            ::close(saved_);
        saved_ = -1;
    }
    ::close(null);
#endif
}

QuietStderr::~QuietStderr() {
#ifndef _WIN32
    if (saved_ < 0)
        return;
    // Flushed before the restore, so buffered text goes to the null device too.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
#endif
}

}  // namespace qolmar
