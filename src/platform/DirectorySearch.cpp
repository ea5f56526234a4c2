// Find first and find next on the host file system.
#include "platform/DirectorySearch.h"

#include <system_error>

#include "common/TextCase.h"
#include "platform/DirectoryListing.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace qolmar {
namespace fs = std::filesystem;

namespace {

bool userCanWrite(const fs::path& path, fs::file_status status) {
#ifdef _WIN32
    return (status.permissions() & fs::perms::owner_write) != fs::perms::none;
#else
    (void)status;
    // Asks the host about this user, which also covers cases the permission bits do not show, such
    // as a read-only file system.
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

}  // namespace

bool hostAttributes(const fs::path& path, std::string_view name, std::uint8_t& attribute,
                    std::int64_t& size) {
    std::error_code ec;
    // Follows links, so a link to a directory counts as a directory and a link to nothing fails
    // here.
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return false;
    size = 0;
    if (fs::is_directory(status)) {
        attribute = kAttrDirectory;
    } else if (fs::is_regular_file(status)) {
        attribute = kAttrArchive;
        const std::uintmax_t bytes = fs::file_size(path, ec);
        size = ec ? 0 : static_cast<std::int64_t>(bytes);
    } else {
        attribute = kAttrSystem;
    }
    if (!userCanWrite(path, status))
        attribute |= kAttrReadOnly;
    // The bits add up: an unwritable regular file named ".cfg" gives 20h + 01h + 02h = 23h.
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attribute |= kAttrHidden;
    return true;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    // A name without an extension matches as if it had an empty one: "f*.*" and "*." take "fid".
    if (name.find('.') == std::string_view::npos) {
        // "fid" against "f*.*" is retried as "f*", which matches. Each retry has a shorter
        // pattern, so the recursion ends.
        if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
            matchesPattern(name, pattern.substr(0, pattern.size() - 2)))
            return true;
        if (pattern.size() >= 2 && pattern.back() == '.' &&
            matchesPattern(name, pattern.substr(0, pattern.size() - 1)))
            return true;
    }
    // Greedy matching with one backtrack point: the last '*' seen.
    std::size_t n = 0, p = 0;
    // On a mismatch the last '*' takes one more character and matching resumes just after it. With
    // "x.a.1r" and "*.1r", the first '.' matches but 'a' is not '1', so the star grows to "x.a"
    // and ".1r" then fits the rest.
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || upperChar(pattern[p]) == upperChar(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

SearchStatus DirectorySearch::findFirst(std::string_view pattern, std::uint8_t attributes,
                                        SearchRecord& record) {
    // Cleared first, so that after a failed start findNext reports NoMoreFiles instead of
    // continuing an earlier search.
    active_ = false;
    listing_.reset();
    next_ = 0;
    // The directory is what is opened, so it is what the path limit applies to: a directory
    // whose path is near the limit is searched even though its pattern passes it.
    const PathParts parts = splitPath(pattern);
    if (pattern.empty() || parts.dir.size() > kMaxPathLength)
        return SearchStatus::PathNotFound;
    const std::string dir = parts.dir.empty() ? std::string(".") : resolveCase(parts.dir);
    listing_ = ListingScope::listingOf(dir);
    if (listing_ == nullptr)
        return SearchStatus::PathNotFound;
    std::error_code ec;
    dir_ = dir;
    namePattern_ = parts.name + parts.ext;
    mask_ = attributes;
    // The path is made absolute and normalised first, so that a relative directory such as "." is
    // also recognised when it is the root.
    dotsLeft_ = isRootDirectory(fs::absolute(dir_, ec).lexically_normal().string()) ? 0 : 2;
    active_ = true;
    return findNext(record);
}

SearchStatus DirectorySearch::findNext(SearchRecord& record) {
    while (active_) {
        // Filled apart from the caller's record, which therefore stays unchanged when nothing more
        // matches.
        SearchRecord r;
        if (dotsLeft_ > 0) {
            // The two dot entries pass through the same mask and pattern tests as the others, so a
            // mask without 10h drops them.
            r.name = dotsLeft_ == 2 ? "." : "..";
            r.attribute = kAttrDirectory;
            --dotsLeft_;
        } else if (!nextDirectoryEntry(r)) {
            active_ = false;
            break;
        }
        if (passes(r) && matchesPattern(r.name, namePattern_)) {
            record = std::move(r);
            return SearchStatus::Ok;
        }
    }
    return SearchStatus::NoMoreFiles;
}

bool DirectorySearch::passes(const SearchRecord& r) const {
    const std::uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
    // Only bits 02h, 04h and 10h can exclude an entry. With mask 10h a hidden file, 22h, leaves
    // 22h & 16h & ~10h = 02h and is dropped, while a plain file, 20h, leaves 0 and passes.
    return (r.attribute & special & ~mask_) == 0;
}

bool DirectorySearch::nextDirectoryEntry(SearchRecord& record) {
    const std::vector<std::string>& names = listing_->names();
    while (next_ < names.size()) {
        // The index moves on before the entry is examined, so one that is skipped is not tried
        // again.
        const std::string& name = names[next_++];
        // The names are a snapshot but the attributes are read now, so an entry removed since the
        // listing was read is passed over.
        if (hostAttributes(dir_ / name, name, record.attribute, record.size)) {
            record.name = name;
            return true;
        }
    }
    return false;
}

}  // namespace qolmar
