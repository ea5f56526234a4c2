// Host file services in the form the program's readers and writers use them: open, create,
// block read and write, seek, size, close, erase, rename, and the tests "file exists" and
// "directory exists". Paths are host paths of at most 255 characters; a longer one is refused,
// never cut. A path component that does not exist with its exact spelling is looked up without
// regard to letter case in its directory, the exact spelling winning when both exist, so that
// "acqus" on disk answers to "ACQUS".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace qolmar {

inline constexpr std::size_t kMaxPathLength = 255;

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A path divided as the DOS rules divide a name: dir keeps its final separator, ext its dot.
struct PathParts {
    std::string dir;
    std::string name;
    std::string ext;
};
PathParts splitPath(std::string_view path);

// The path with every component that is missing in its exact spelling replaced by the entry of
// its directory that matches it without regard to letter case. Components that match nothing
// are kept as given, so the result names the file to create when nothing exists yet.
std::string resolveCase(std::string_view path);

// True when path names a regular file (after letter-case resolution).
bool fileExists(std::string_view path);
// True when path names a directory (after letter-case resolution).
bool directoryExists(std::string_view path);
// True when anything at all stands at path (after letter-case resolution): a file of any type,
// a directory, or a symbolic link, also one that leads nowhere or round in a loop.
bool entryExists(std::string_view path);
bool eraseFile(std::string_view path);
bool renameFile(std::string_view from, std::string_view to);
// True when both paths (after letter-case resolution) name the same existing file on disk,
// however they are spelled ("data/../1r" and "1r", a link and its target); false when either does
// not exist.
bool sameFile(std::string_view a, std::string_view b);

// The host's reason for the last file service that failed ("No space left on device"), empty
// when it gave none. Read it right after the failure; clearSystemError before a service whose
// failure is to be explained, so that an older reason does not stand in for it.
std::string lastSystemError();
void clearSystemError();

// Keeps the host's reason for a failure across the clean-up that follows it (removing a
// temporary, looking at a name), so that the reason reported is the failure's own.
class PreservedSystemError {
  public:
    PreservedSystemError();
    ~PreservedSystemError();
    PreservedSystemError(const PreservedSystemError&) = delete;
    PreservedSystemError& operator=(const PreservedSystemError&) = delete;

  private:
    int code_;
};

class HostFile {
  public:
    HostFile() = default;
    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    ~HostFile() { close(); }

    // Opens an existing regular file for reading (or reading and writing). Anything else (a
    // directory, a named pipe, a device, also through a symbolic link) is refused at once,
    // without waiting and without opening it.
    bool open(std::string_view path, bool writable = false);
    // Creates the file, or empties it when it exists, for writing. An existing file is found
    // through the letter-case rule; a new one keeps the spelling it was given.
    bool create(std::string_view path);
    // Creates a file that must not exist yet, with exactly this spelling; false when it exists.
    // This is how the program makes its own temporary files, whose names nobody types: their
    // paths are not held to the 255-character limit, so that a target of up to 255 characters
    // has room for its temporary beside it.
    bool createNew(std::string_view path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Reads up to count bytes; the number read (0 at the end), or -1 on an input/output error.
    std::int64_t read(void* buffer, std::size_t count);
    bool write(const void* buffer, std::size_t count);
    // Hands what is buffered to the system; false when that fails (a full disk, for one).
    bool flush();
    // Flushes what was written through to the disk; false when that fails.
    bool sync();
    // Hands what was written so far to the disk without waiting for it, so that a later sync
    // waits less; hosts without such a service do nothing. False when the flush fails.
    bool startSync();
    bool seek(std::int64_t offset);
    // Takes the host's advisory lock on the open file, exclusively, without waiting: false when
    // another open of the file holds it, or when the file no longer bears the name it was opened
    // by (another run removed it meanwhile). The lock lasts until the file is closed (or the
    // process ends), which is how a run's temporaries tell the sweep of a later run that they are
    // alive.
    bool tryLock();
    // Size in bytes, or -1 when it cannot be told.
    std::int64_t size();

  private:
    // Takes over a stream just opened: gives it a buffer of the file's own (so that the C
    // library need not ask the system for the file's block size at the first transfer).
    bool adopt(std::FILE* file, bool writing);

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    bool writing_ = false;  // opened for writing: the size must count what is still buffered
    std::string path_;
};

}  // namespace qolmar
