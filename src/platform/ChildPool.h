// Work run in child processes of their own, at most a given number at a time, each handing one
// text back to the parent when it ends. A child is a copy of the parent made by fork: it needs
// no program to start and shares nothing the parent changes afterwards, and a child that crashes
// or is killed costs only its own work, which the parent hears of as a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qolmar {

// The number of processors the host offers this process (at least 1).
int processorCount();

struct ChildResult {
    std::uint64_t tag = 0;   // what start was given
    bool completed = false;  // the child ran its work to the end and handed its text over
    std::string text;        // the work's answer when completed, else why the child ended
};

class ChildPool {
  public:
    // The answer of one child is cut to this many bytes, so that a child never waits for the
    // parent to read its pipe.
    static constexpr std::size_t kMaxAnswer = 16384;

    explicit ChildPool(int limit) : limit_(limit < 1 ? 1 : limit) {}
    ~ChildPool();
    ChildPool(const ChildPool&) = delete;
    ChildPool& operator=(const ChildPool&) = delete;

    int limit() const { return limit_; }
    int running() const { return static_cast<int>(children_.size()); }

    // Runs work in a new child. The caller first makes room (running() < limit(), by next).
    // False, with the reason in why, when no child can be made; the work is not run then.
    bool start(std::uint64_t tag, const std::function<std::string()>& work, std::string& why);
    // Waits until one child has ended and tells how. False when none runs.
    bool next(ChildResult& result);

  private:
    struct Child {
        int pid;
        int pipe;
        std::uint64_t tag;
    };
    int limit_;
    std::vector<Child> children_;
    std::vector<ChildResult> finished_;  // hosts without fork: work already run in the caller
};

}  // namespace qolmar
