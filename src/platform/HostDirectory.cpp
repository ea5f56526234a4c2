// Current directory, root test and program directory on the host.
#include "platform/HostDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/HostFile.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#include <cstdint>
#include <vector>
#endif

namespace qolmar {
namespace fs = std::filesystem;

namespace {

// Where scratch folders go: TMPDIR when the user names one; else, on hosts that have one, the
// user's runtime folder or the shared memory file system, since a scratch set that lives for
// one run need never reach a disk (and removing it from one costs more than writing it); else
// the system's folder for temporary files.
fs::path scratchBase(std::error_code& ec) {
    // An empty TMPDIR counts as unset; a named one is returned unchecked, so a bad one makes the
    // creation fail instead of falling back.
    if (const char* named = std::getenv("TMPDIR"); named != nullptr && *named != '\0')
        return fs::path(named);
#ifndef _WIN32
    const char* const memories[] = {std::getenv("XDG_RUNTIME_DIR"), "/dev/shm"};
    for (const char* memory : memories) {
        // Making an entry needs both write and search permission on the folder, and access alone
        // would also accept a plain file.
        if (memory != nullptr && *memory != '\0' && access(memory, W_OK | X_OK) == 0 &&
            fs::is_directory(memory, ec)) {
            return fs::path(memory);
        }
    }
#endif
    // Success clears ec, so an error left by probing the folders above does not reach the caller.
    return fs::temp_directory_path(ec);
}

}  // namespace

std::string createTemporaryDirectory() {
    std::error_code ec;
    const fs::path base = scratchBase(ec);
    if (ec || base.empty())
        return {};
#ifdef _WIN32
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path dir = base / ("qolmar-" + std::to_string(GetCurrentProcessId()) + "-" +
                                     std::to_string(GetTickCount64() + attempt));
        // False without an error means the name is taken; the next attempt adds one to the tick
        // count and so tries another.
        if (fs::create_directory(dir, ec))
            return dir.string() + kPathSeparator;
    }
    return {};
#else
    std::string pattern = (base / "qolmar-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the directory in the same step, so pattern
    // then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern + kPathSeparator;
#endif
}

bool createDirectory(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength)
        return false;
    // A trailing separator names the same directory.
    std::string_view trimmed = path;
    // With "data/new/" left as it is, splitPath would put everything in dir and leave the name
    // empty. Stopping at one character keeps "/" whole.
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == kPathSeparator))
        trimmed.remove_suffix(1);
    const PathParts parts = splitPath(trimmed);
    std::error_code ec;
    // Only the parent goes through resolveCase: "Data/Run.d" may become "data/Run.d", but never
    // takes the spelling of an existing "run.d".
    return fs::create_directory(resolveCase(parts.dir) + parts.name + parts.ext, ec) && !ec;
}

bool removeEmptyDirectory(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength)
        return false;
    const std::string resolved = resolveCase(path);
    std::error_code ec;
    // fs::remove would delete a plain file too, hence the directory test. If is_empty fails it
    // returns false, which also refuses.
    if (!fs::is_directory(resolved, ec) || !fs::is_empty(resolved, ec))
        return false;
    return fs::remove(resolved, ec) && !ec;
}

bool standardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

std::string currentDirectory() {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    return ec ? std::string() : here.string();
}

bool changeDirectory(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength)
        return false;
    std::error_code ec;
    // The current directory belongs to the whole process, so relative paths used afterwards start
    // from here.
    fs::current_path(resolveCase(path), ec);
    return !ec;
}

bool createDirectories(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength)
        return false;
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    // create_directories returns false when nothing had to be made, so the outcome is judged by
    // what stands at path now.
    return fs::is_directory(fs::path(path), ec);
}

bool isRootDirectory(std::string_view path) {
#ifdef _WIN32
    return path.size() == 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
#else
    return path == "/";
#endif
}

namespace {

fs::path executablePath() {
    std::error_code ec;
#if defined(_WIN32)
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    // A path that does not fit is cut and n equals the buffer size, so that value counts as
    // failure.
    if (n == 0 || n >= std::size(buffer))
        return {};
    return fs::path(std::wstring(buffer, n));
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    // With no buffer, this call only stores the needed size.
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return {};
    const fs::path exe = fs::canonical(buffer.data(), ec);
    return ec ? fs::path() : exe;
#else
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
#endif
}

}  // namespace

std::string programDirectory() {
    const fs::path exe = executablePath();
    if (exe.empty() || !exe.has_parent_path())
        return {};
    std::string dir = exe.parent_path().string();
    // For a program directly under the root, the parent is "/" and already ends in the separator.
    if (dir.empty() || dir.back() != kPathSeparator)
        dir += kPathSeparator;
    return dir;
}

}  // namespace qolmar
