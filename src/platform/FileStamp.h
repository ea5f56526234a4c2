// What the archive job asks of a file beyond its contents: its kind, size, time of last change
// and identity on disk (to tell a directory met again through a link), and a log file that
// takes whole lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qolmar {

struct FileStamp {
    bool directory = false;
    bool regular = false;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // nanoseconds since 1970 (UTC)
    std::uint64_t device = 0, inode = 0;
};

// The stamp of what path names, links followed; nothing when it does not exist or cannot be
// reached. The path is taken as it is (no letter-case rule): the caller names what it listed.
std::optional<FileStamp> fileStamp(std::string_view path);

// A file that lines are appended to, each with one write of the whole line, so that a process
// killed at any moment leaves only whole lines and several processes may append to one file.
class LineLog {
  public:
    LineLog() = default;
    ~LineLog();
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;

    // Opens (creating it when missing) for appending; emptied first when fresh. False with the
    // host's reason in lastSystemError (platform/HostFile.h).
    bool open(std::string_view path, bool fresh);
    // Appends line and a line feed; false when the system did not take all of it.
    bool append(std::string_view line);
    bool isOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace qolmar
