#include "platform/ChildPool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace qolmar {

int processorCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

#ifdef _WIN32

ChildPool::~ChildPool() = default;

// No fork on this host: the work runs in the caller, one at a time.
bool ChildPool::start(std::uint64_t tag, const std::function<std::string()>& work,
                      std::string& why) {
    (void)why;
    finished_.push_back({tag, true, work()});
    return true;
}

bool ChildPool::next(ChildResult& result) {
    if (finished_.empty())
        return false;
    result = std::move(finished_.back());
    finished_.pop_back();
    return true;
}

#else

namespace {

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

ChildPool::~ChildPool() {
    // Children still running are waited for: their outputs are replaced whole or not at all.
    ChildResult ignored;
    while (next(ignored)) {
    }
}

bool ChildPool::start(std::uint64_t tag, const std::function<std::string()>& work,
                      std::string& why) {
    int fds[2];
    if (::pipe(fds) != 0) {
        why = std::strerror(errno);
        return false;
    }
    // What the parent has buffered must not be written twice, once by the child.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        why = std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        for (const Child& c : children_)
            ::close(c.pipe);
        std::string answer = work();
        if (answer.size() > kMaxAnswer)
            answer.resize(kMaxAnswer);
        writeAll(fds[1], answer.data(), answer.size());
        ::close(fds[1]);
        // No exit handlers and no stream flushing: they belong to the parent.
        ::_exit(0);
    }
    ::close(fds[1]);
    children_.push_back({pid, fds[0], tag});
    return true;
}

bool ChildPool::next(ChildResult& result) {
    if (children_.empty())
        return false;
    int status = 0;
    pid_t pid;
    do {
        pid = ::waitpid(-1, &status, 0);
    } while (pid < 0 && errno == EINTR);
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const Child& c) { return c.pid == pid; });
    if (pid < 0 || it == children_.end()) {
        // Not one of ours (or no child at all any more): give up on the oldest.
        it = children_.begin();
        ::waitpid(it->pid, &status, 0);
    }
    result.tag = it->tag;
    result.text = readAll(it->pipe);
    ::close(it->pipe);
    children_.erase(it);
    result.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!result.completed) {
        result.text =
            WIFSIGNALED(status)
                ? "the conversion ended on signal " + std::to_string(WTERMSIG(status))
                : "the conversion ended with exit code " + std::to_string(WEXITSTATUS(status));
    }
    return true;
}

#endif

}  // namespace qolmar
