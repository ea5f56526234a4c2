// Runs a check in a child process of its own and tells how it ended. Two uses: a check that may
// hang (an open that waits for ever) fails after a time limit instead of hanging the test run,
// and a check that needs an ordinary user's rights runs as one when the tests run as the
// superuser (who may read everything).
#pragma once

#include <functional>
#include <iosfwd>

namespace qolmar::test {

enum class ChildOutcome { Passed, Failed, TimedOut, NotStarted };
std::ostream& operator<<(std::ostream& out, ChildOutcome outcome);

struct ChildOptions {
    int timeoutMs = 10000;
    // Under the superuser, the child becomes the user "nobody" (65534) before the check.
    bool asOrdinaryUser = false;
};

// Forks; the child runs check and ends with its answer; the parent waits at most the time limit
// and then kills it.
ChildOutcome runInChild(const std::function<bool()>& check, ChildOptions options = {});

}  // namespace qolmar::test
