// Work run in worker processes, each a copy of the parent made by fork once and then handed one
// request at a time: a worker needs no program to start and shares nothing the parent changes
// afterwards, and a worker that crashes or is killed costs only the request it was working on,
// which the parent hears of as a failure; the next request goes to a new worker.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qolmar {

// The number of processors the host offers this process (at least 1).
int processorCount();

struct ChildResult {
    std::uint64_t tag = 0;   // what submit was given
    bool completed = false;  // the worker ran the work to the end and handed its answer over
    std::string text;        // the work's answer when completed, else why the worker ended
};

class ChildPool {
  public:
    // An answer is cut to this many bytes.
    static constexpr std::size_t kMaxAnswer = 16384;
    // What a worker runs for each request; its answer goes back to the parent.
    using Work = std::function<std::string(const std::string& request)>;

    // Up to limit workers, made when the first requests come; they run work.
    ChildPool(int limit, Work work) : limit_(limit < 1 ? 1 : limit), work_(std::move(work)) {}
    // Ends the workers once they have answered what they were given.
    ~ChildPool();
    ChildPool(const ChildPool&) = delete;
    ChildPool& operator=(const ChildPool&) = delete;

    int limit() const { return limit_; }
    int running() const;

    // Hands request to an idle worker. The caller first makes room (running() < limit(), by
    // next). False, with the reason in why, when no worker can be made.
    bool start(std::uint64_t tag, const std::string& request, std::string& why);
    // Waits until one worker has answered (or died) and tells how. False when none is busy.
    bool next(ChildResult& result);

  private:
    struct Worker {
        int pid = -1;
        int socket = -1;  // the parent's end
        bool busy = false;
        std::uint64_t tag = 0;
    };
    bool spawn(Worker& worker, std::string& why);
    void retire(Worker& worker, ChildResult* result);

    int limit_;
    Work work_;
    std::vector<Worker> workers_;
    std::vector<ChildResult> finished_;  // hosts without fork: work already run in the caller
};

}  // namespace qolmar
