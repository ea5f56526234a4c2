#include "platform/ReplacementFile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

namespace qolmar {
namespace fs = std::filesystem;

namespace {

// Attempts at an unused temporary name before giving up; a clash is already rare.
constexpr int kNameAttempts = 64;

// The file a target path stands for: the existing entry of that name in any letter case, with a
// symbolic link followed; or, for a new file, the path in the existing directory's spelling.
std::string resolveTarget(std::string_view target) {
    std::string resolved = resolveCase(target);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(resolved, ec))) {
        const fs::path real = fs::weakly_canonical(resolved, ec);
        if (!ec)
            return real.string();
    }
    if (!fs::exists(fs::symlink_status(resolved, ec))) {
        const PathParts parts = splitPath(target);
        resolved = resolveCase(parts.dir) + parts.name + parts.ext;
    }
    return resolved;
}

}  // namespace

std::string temporaryTag() {
    static std::mt19937_64 generator{std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

bool replaceable(std::string_view target) {
    std::error_code ec;
    const fs::file_status status = fs::status(std::string(target), ec);
    return !fs::exists(status) || fs::is_regular_file(status);
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : file_(std::move(other.file_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      finished_(other.finished_),
      replacing_(other.replacing_) {}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept {
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, std::string());
        finished_ = other.finished_;
        replacing_ = other.replacing_;
    }
    return *this;
}

bool ReplacementFile::create(std::string_view target) {
    discard();
    if (target.empty() || target.size() > kMaxPathLength)
        return false;
    const std::string resolved = resolveTarget(target);
    if (!replaceable(resolved))
        return false;
    std::error_code ec;
    const PathParts parts = splitPath(resolved);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = parts.dir + std::string(kTemporaryPrefix) + temporaryTag() +
                                      std::string(kTemporarySuffix);
        if (file_.createNew(candidate)) {
            // Held until the temporary is renamed or removed: the sweep of stale temporaries
            // (platform/ReplacementSet.h) leaves a locked one alone. A sweep that came between
            // the creation and the lock takes the name: another one is tried.
            if (!file_.tryLock()) {
                file_.close();
                continue;
            }
            target_ = resolved;
            temporary_ = candidate;
            finished_ = false;
            replacing_ = fs::exists(fs::symlink_status(resolved, ec));
            return true;
        }
        // Only a name that is taken is worth another try; anything else fails the same way again.
        const PreservedSystemError reason;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return false;
    }
    return false;
}

bool ReplacementFile::startFlush() {
    if (temporary_.empty() || finished_)
        return finished_;
    return replacing_ ? file_.startSync() : true;
}

bool ReplacementFile::finish() {
    if (temporary_.empty() || finished_)
        return finished_;
    // The file stays open, and so locked, until it is renamed or removed.
    const bool synced = replacing_ ? file_.sync() : file_.flush();
    std::optional<PreservedSystemError> reason;  // of a failed flush, across the clean-up
    if (!synced)
        reason.emplace();
    std::error_code ec;
    const fs::file_status old = fs::status(target_, ec);
    ec.clear();  // a new target has no permissions to keep
    if (synced && fs::is_regular_file(old))
        fs::permissions(temporary_, old.permissions(), fs::perm_options::replace, ec);
    if (!synced || ec) {
        discard();
        return false;
    }
    finished_ = true;
    return true;
}

bool ReplacementFile::commit() {
    if (!finished_ && !finish())
        return false;
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (ec) {
        discard();
        return false;
    }
    file_.close();
    temporary_.clear();
    finished_ = false;
    return true;
}

void ReplacementFile::discard() {
    const PreservedSystemError reason;  // of the failure that drops the replacement
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::remove(temporary_, ec);
        temporary_.clear();
    }
    file_.close();
    finished_ = false;
}

}  // namespace qolmar
