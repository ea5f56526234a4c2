/*
 * Forks; the child turns the check's answer into an exit status, and the parent polls for that
 * status until the deadline and maps it to an outcome. Status 0 is a pass and 3 says the child
 * could not change user; a death by signal or another status counts as failed.
 */
#include "support/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <thread>

namespace qolmar::test {

namespace {
constexpr uid_t kNobody = 65534;
constexpr int kSetUserFailed = 3;
}  // namespace

std::ostream& operator<<(std::ostream& out, ChildOutcome outcome) {
    switch (outcome) {
        case ChildOutcome::Passed:
            return out << "passed";
        case ChildOutcome::Failed:
            return out << "failed";
        case ChildOutcome::TimedOut:
            return out << "timed out (killed)";
        case ChildOutcome::NotStarted:
            return out << "not started";
    }
    return out << "unknown";
}

ChildOutcome runInChild(const std::function<bool()>& check, ChildOptions options) {
    const pid_t child = fork();
    if (child < 0)
        return ChildOutcome::NotStarted;
    if (child == 0) {
        // The group changes first: after setuid has given up the superuser's rights, setgid would
        // be refused.
        if (options.asOrdinaryUser && geteuid() == 0 &&
            (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(kSetUserFailed);
        }
        // _exit leaves out the exit handlers and stdio flush inherited from the parent, which
        // would otherwise run twice.
        _exit(check() ? 0 : 1);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0)
            return ChildOutcome::NotStarted;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child, so that it does not stay behind as a zombie.
            waitpid(child, &status, 0);
            return ChildOutcome::TimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status))
        return ChildOutcome::Failed;
    if (WEXITSTATUS(status) == kSetUserFailed)
        return ChildOutcome::NotStarted;
    return WEXITSTATUS(status) == 0 ? ChildOutcome::Passed : ChildOutcome::Failed;
}

}  // namespace qolmar::test
