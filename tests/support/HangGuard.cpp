/*
 * Formats the message beforehand and arms a SIGALRM timer, so the handler only writes the ready
 * text and exits with status 1; the destructor disarms it.
 */
#include "support/HangGuard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace qolmar::test {

namespace {

char gMessage[256];

void onAlarm(int) {
    // Only what a signal handler may call.
    const ssize_t written = write(STDERR_FILENO, gMessage, std::strlen(gMessage));
    (void)written;
    _exit(1);
}

}  // namespace

HangGuard::HangGuard(const char* what, unsigned seconds) {
    std::snprintf(gMessage, sizeof gMessage, "qolmar test: hung for %u s: %s\n", seconds, what);
    struct sigaction action {};
    action.sa_handler = onAlarm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(seconds);
}

HangGuard::~HangGuard() {
    // Cancelled first, since SIGALRM under the default action would end the process.
    alarm(0);
    signal(SIGALRM, SIG_DFL);
}

}  // namespace qolmar::test
