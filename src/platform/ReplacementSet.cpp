#include "platform/ReplacementSet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/DirectoryListing.h"
#include "platform/HostFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace qolmar {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordTitle = "qolmar set 1";
constexpr std::string_view kProcessedFolder = "pdata";

SetStepHook stepHook = nullptr;

void step(std::size_t n) {
    if (stepHook != nullptr)
        stepHook(n);
}

// The advisory lock of a directory, held while the object lives: renames of a set and the
// completion of a record happen under it. A directory that cannot be opened is not locked; the
// renames that follow fail there anyway.
class DirectoryLock {
  public:
    explicit DirectoryLock(const fs::path& dir) {
#ifndef _WIN32
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
#else
        (void)dir;
#endif
    }
    ~DirectoryLock() {
#ifndef _WIN32
        if (fd_ >= 0)
            ::close(fd_);  // releases the lock
#endif
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

  private:
    int fd_ = -1;
};

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool isOwnEntry(std::string_view name, std::string_view suffix) {
    return startsWith(name, kTemporaryPrefix) && endsWith(name, suffix);
}

// Whether dir holds an entry whose name begins with the temporaries' prefix and ends in suffix.
// Within a listing scope (a load that only reads) the names are the scope's listing of dir, which
// the look-ups of the load share, instead of a listing of its own at every look.
bool hasOwnEntry(const fs::path& dir, std::string_view suffix) {
    const auto listing = ListingScope::listingOf(dir.string());
    return listing != nullptr &&
           std::any_of(listing->names().begin(), listing->names().end(),
                       [suffix](const std::string& name) { return isOwnEntry(name, suffix); });
}

// dir's entries whose names begin with the temporaries' prefix: the records and temporaries of
// runs, live or dead.
std::vector<fs::path> ownEntries(const fs::path& dir) {
    // Read afresh, never from a scope's listing: the directory is locked now, and what it holds
    // now is what counts.
    std::vector<fs::path> found;
    if (const auto listing = DirectoryListing::read(dir.string())) {
        for (const std::string& name : listing->names()) {
            if (startsWith(name, kTemporaryPrefix))
                found.push_back(dir / name);
        }
    }
    return found;
}

bool hasSuffix(const fs::path& entry, std::string_view suffix) {
    return endsWith(entry.filename().string(), suffix);
}

// dir as a path, through the letter-case rule ("." for the empty one).
fs::path directoryPath(std::string_view dir) {
    return dir.empty() ? fs::path(".") : fs::path(resolveCase(dir));
}

// Finishes the renames a record names and removes it. Called with the directory locked, so the
// record is one of a run that died (a live run removes its own before it unlocks).
void completeRecord(const fs::path& dir, const fs::path& record) {
    HostFile file;
    std::string text;
    if (file.open(record.string())) {
        char buffer[4096];
        for (std::int64_t got; (got = file.read(buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        file.close();
    }
    std::size_t at = text.find('\n');
    if (text.substr(0, at) == kRecordTitle) {
        while (at != std::string::npos && at + 1 < text.size()) {
            const std::size_t next = text.find('\n', at + 1);
            const std::string line = text.substr(at + 1, next - at - 1);
            at = next;
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            const fs::path temporary = dir / line.substr(0, tab);
            const fs::path target = dir / line.substr(tab + 1);
            std::error_code ec;
            // A temporary that is gone was renamed before the run died.
            if (fs::exists(fs::symlink_status(temporary, ec)))
                fs::rename(temporary, target, ec);
        }
    }
    std::error_code ec;
    fs::remove(record, ec);
}

// Completes the records among dir's entries (ownEntries); true when there was one, so that the
// entries are out of date.
bool settleLocked(const fs::path& dir, const std::vector<fs::path>& entries) {
    bool settled = false;
    for (const fs::path& record : entries) {
        if (hasSuffix(record, kSetRecordSuffix)) {
            completeRecord(dir, record);
            settled = true;
        }
    }
    return settled;
}

// Removes the temporaries among a directory's entries that no live run holds: their lock is free.
// Those of the set being committed there (ours, by name) are open and locked, and are not even
// looked at.
void sweepLocked(const std::vector<fs::path>& entries, const std::vector<std::string>& ours) {
    for (const fs::path& temporary : entries) {
        if (!hasSuffix(temporary, kTemporarySuffix) ||
            std::find(ours.begin(), ours.end(), temporary.filename().string()) != ours.end()) {
            continue;
        }
        HostFile file;
        if (file.open(temporary.string()) && file.tryLock()) {
            std::error_code ec;
            fs::remove(temporary, ec);
        }
    }
}

// path as the record names it: relative to the record's directory where it lies under it. cwd
// is the working directory, asked once for all the names of a record.
std::string recordName(const fs::path& cwd, const fs::path& root, const std::string& path) {
    const auto absolute = [&cwd](const fs::path& p) { return p.is_absolute() ? p : cwd / p; };
    const fs::path whole = absolute(path);
    const fs::path relative = whole.lexically_relative(absolute(root));
    return relative.empty() ? whole.string() : relative.string();
}

}  // namespace

void setSetStepHook(SetStepHook hook) {
    stepHook = hook;
}

void settleReplacements(std::string_view dir) {
    const fs::path path = directoryPath(dir);
    if (!hasOwnEntry(path, kSetRecordSuffix))
        return;
    const DirectoryLock lock(path);
    settleLocked(path, ownEntries(path));
    // The renames changed dir: a listing kept from before them is out of date.
    ListingScope::forget(path.string());
}

void settleReplacementsAround(std::string_view path) {
    std::error_code ec;
    const fs::path given = directoryPath(path);
    const fs::path dir = fs::is_directory(given, ec) ? given : directoryPath(splitPath(path).dir);
    settleReplacements(dir.string());
    const fs::path plain = dir.lexically_normal();
    const fs::path procno = plain.filename().empty() ? plain.parent_path() : plain;
    const fs::path pdata = procno.parent_path();
    std::string name = pdata.filename().string();
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == kProcessedFolder && !pdata.parent_path().empty())
        settleReplacements(pdata.parent_path().string());
}

SetCommit commitSet(std::string_view root, const std::vector<ReplacementFile*>& files,
                    bool replaceExisting) {
    const fs::path rootPath = directoryPath(root);
    const auto discardAll = [&] {
        for (ReplacementFile* f : files)
            f->discard();
    };
    const DirectoryLock lock(rootPath);
    std::vector<fs::path> rootEntries = ownEntries(rootPath);
    if (settleLocked(rootPath, rootEntries))
        rootEntries = ownEntries(rootPath);

    // Each directory the set writes into, with the names of the set's temporaries there (a
    // forked run draws the same names in another directory).
    std::vector<std::pair<fs::path, std::vector<std::string>>> dirs{{rootPath, {}}};
    for (const ReplacementFile* f : files) {
        const fs::path dir = directoryPath(splitPath(f->temporaryPath()).dir);
        auto at = std::find_if(dirs.begin(), dirs.end(), [&](const auto& d) { return d.first == dir; });
        if (at == dirs.end())
            at = dirs.insert(dirs.end(), {dir, {}});
        at->second.push_back(fs::path(f->temporaryPath()).filename().string());
    }
    sweepLocked(rootEntries, dirs.front().second);
    for (std::size_t i = 1; i < dirs.size(); ++i)
        sweepLocked(ownEntries(dirs[i].first), dirs[i].second);

    if (!replaceExisting) {
        for (const ReplacementFile* f : files) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(f->target(), ec))) {
                discardAll();
                return SetCommit::Exists;
            }
        }
    }

    step(0);
    // The record lies where its name leads (the letter-case rule may spell the root otherwise),
    // and names the files from there.
    ReplacementFile record;
    if (!record.create((rootPath / (std::string(kTemporaryPrefix) + temporaryTag() +
                                    std::string(kSetRecordSuffix)))
                           .string())) {
        discardAll();
        return SetCommit::Failed;
    }
    const std::string recordPath = record.target();
    const fs::path recordDir = directoryPath(splitPath(recordPath).dir);
    std::string text = std::string(kRecordTitle) + '\n';
    std::error_code noCwd;
    const fs::path cwd = fs::current_path(noCwd);
    for (const ReplacementFile* f : files) {
        text += recordName(cwd, recordDir, f->temporaryPath()) + '\t' +
                recordName(cwd, recordDir, f->target()) + '\n';
    }
    if (!record.file().write(text.data(), text.size()) || !record.commit()) {
        record.discard();
        discardAll();
        return SetCommit::Failed;
    }
    step(1);

    // Every rename is tried: a set once begun is completed as far as it can be.
    bool renamed = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        renamed = files[i]->commit() && renamed;
        step(i + 2);
    }
    std::error_code ec;
    fs::remove(recordPath, ec);
    step(files.size() + 2);
    return renamed ? SetCommit::Done : SetCommit::Failed;
}

}  // namespace qolmar
