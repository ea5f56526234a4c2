/*
 * Runs requests in forked worker processes, each joined to the parent by a stream socket pair, or
 * directly in the caller on Windows. start picks an idle slot, has spawn fork a worker if the slot
 * has none, and sends the request; next polls the busy sockets and takes one answer. A socket that
 * closes without a full answer means the worker ended, so retire reaps it and empties the slot for
 * a later start. The caller keeps running() below limit() by calling next, because start itself
 * does not check the limit.
 */
#include "platform/ChildPool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#ifndef _WIN32
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace qolmar {

int processorCount() {
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

#ifdef _WIN32

// No fork on this host: the work runs in the caller, one request at a time.
ChildPool::~ChildPool() = default;

int ChildPool::running() const {
    // Results not yet fetched count as running, so a caller that makes room through next works the
    // same way here.
    return static_cast<int>(finished_.size());
}

bool ChildPool::start(std::uint64_t tag, const std::string& request, std::string& why) {
    (void)why;
    finished_.push_back({tag, true, work_(request)});
    return true;
}

bool ChildPool::next(ChildResult& result) {
    if (finished_.empty())
        return false;
    // The latest result comes out first, so the tag, not the order, tells which request it
    // answers.
    result = std::move(finished_.back());
    finished_.pop_back();
    return true;
}

#else

namespace {

// Messages on a worker's socket: a 32-bit length in host order, then that many bytes.
bool sendAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to an ended worker into an error return; otherwise SIGPIPE
        // would by default kill the parent. A send may also take only part of the bytes, hence the
        // loop.
        const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool receiveAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, bytes, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the other end closed, which is how a worker learns that no more requests come
        // and the parent that a worker ended.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool sendMessage(int fd, const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    return sendAll(fd, &size, sizeof size) && sendAll(fd, text.data(), text.size());
}

bool receiveMessage(int fd, std::string& text, std::size_t limit) {
    std::uint32_t size = 0;
    // The length is checked before the resize, so a bad one cannot cause a huge allocation.
    if (!receiveAll(fd, &size, sizeof size) || size > limit)
        return false;
    text.resize(size);
    return receiveAll(fd, text.data(), size);
}

// 1,048,576 bytes; a worker that reads a larger length leaves its loop and exits.
constexpr std::size_t kMaxRequest = std::size_t{1} << 20;

}  // namespace

ChildPool::~ChildPool() {
    for (Worker& w : workers_)
        retire(w, nullptr);
}

int ChildPool::running() const {
    return static_cast<int>(
        std::count_if(workers_.begin(), workers_.end(), [](const Worker& w) { return w.busy; }));
}

bool ChildPool::spawn(Worker& worker, std::string& why) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
        why = std::strerror(errno);
        return false;
    }
    // What the parent has buffered must not be written twice, once by the worker.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        why = std::strerror(errno);
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (pid == 0) {
        // Only its own end stays open, so that each worker sees the end of its requests when
        // the parent closes its socket.
        ::close(ends[0]);
        for (const Worker& w : workers_) {
            if (w.socket >= 0)
                ::close(w.socket);
        }
        std::string request;
        while (receiveMessage(ends[1], request, kMaxRequest)) {
            std::string answer = work_(request);
            // The parent refuses a length above kMaxAnswer and would take the worker for dead, so
            // the cut must come before the send.
            if (answer.size() > kMaxAnswer)
                answer.resize(kMaxAnswer);
            if (!sendMessage(ends[1], answer))
                break;
        }
        // No exit handlers and no stream flushing: they belong to the parent.
        ::_exit(0);
    }
    ::close(ends[1]);
    worker.pid = pid;
    worker.socket = ends[0];
    worker.busy = false;
    return true;
}

// Closing the socket comes first: an idle worker blocked in its read then sees the end and exits,
// whereas waiting first would hang. A worker still computing is waited for until it finishes.
void ChildPool::retire(Worker& worker, ChildResult* result) {
    if (worker.pid < 0)
        return;
    ::close(worker.socket);
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (result) {
        result->completed = false;
        result->text =
            WIFSIGNALED(status)
                ? "the conversion ended on signal " + std::to_string(WTERMSIG(status))
                : "the conversion ended with exit code " + std::to_string(WEXITSTATUS(status));
    }
    // Back to pid -1, which tells start to spawn a new worker in this slot.
    worker = Worker{};
}

bool ChildPool::start(std::uint64_t tag, const std::string& request, std::string& why) {
    auto idle =
        std::find_if(workers_.begin(), workers_.end(), [](const Worker& w) { return !w.busy; });
    if (idle == workers_.end()) {
        workers_.emplace_back();
        // Taken afresh because emplace_back may move the vector's elements.
        idle = workers_.end() - 1;
    }
    // A worker that ended while idle is replaced once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (idle->pid < 0 && !spawn(*idle, why))
            return false;
        if (sendMessage(idle->socket, request)) {
            idle->busy = true;
            idle->tag = tag;
            return true;
        }
        retire(*idle, nullptr);
    }
    why = "the worker process ended";
    return false;
}

bool ChildPool::next(ChildResult& result) {
    std::vector<pollfd> watched;
    std::vector<Worker*> owners;
    for (Worker& w : workers_) {
        if (w.busy) {
            watched.push_back({w.socket, POLLIN, 0});
            owners.push_back(&w);
        }
    }
    if (watched.empty())
        return false;
    // Waits without a time limit; a signal that interrupts the wait only restarts it.
    while (::poll(watched.data(), watched.size(), -1) < 0 && errno == EINTR) {
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        // Any event counts, not just POLLIN, so a hang-up also leads to the read that finds the
        // worker gone. Other sockets that are ready stay so for the next call.
        if (watched[i].revents == 0)
            continue;
        Worker& w = *owners[i];
        result.tag = w.tag;
        // Cleared before the read, since the worker is either idle again or about to be retired.
        w.busy = false;
        if (receiveMessage(w.socket, result.text, kMaxAnswer)) {
            result.completed = true;
        } else {
            retire(w, &result);
        }
        return true;
    }
    return false;
}

#endif

}  // namespace qolmar
