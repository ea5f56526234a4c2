// Directory listings read once, and the per-thread scope that keeps them.
#include "platform/DirectoryListing.h"

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <dirent.h>
#endif

#include "common/TextCase.h"
#include "platform/HostFile.h"

namespace qolmar {
namespace fs = std::filesystem;

namespace {

thread_local ListingScope* gOpenScope = nullptr;

bool isSeparator(char c) {
    return c == '/' || c == kPathSeparator;
}

bool isAbsolute(const std::string& path) {
#ifdef _WIN32
    return fs::path(path).is_absolute();
#else
    return !path.empty() && path[0] == '/';
#endif
}

// One spelling per directory as far as the text goes: absolute (below cwd, the working
// directory, when it is relative), without trailing separators or "." components at the end.
// (Not normalised further: "a/link/.." is not "a".)
std::string keyOf(const std::string& dir, const std::string& cwd) {
    std::string key = dir.empty() ? std::string(".") : dir;
    if (!isAbsolute(key) && !cwd.empty())
        key = (fs::path(cwd) / key).string();
    for (;;) {
        if (key.size() > 1 && isSeparator(key.back())) {
            key.pop_back();
        } else if (key.size() > 2 && key.back() == '.' && isSeparator(key[key.size() - 2])) {
            key.resize(key.size() - 2);
        } else {
            break;
        }
    }
    return key;
}

}  // namespace

std::shared_ptr<const DirectoryListing> DirectoryListing::read(const std::string& dir) {
    auto listing = std::make_shared<DirectoryListing>();
    const auto add = [&listing](std::string name) {
        listing->byUpperName_.emplace(upper(name), listing->names_.size());
        listing->names_.push_back(std::move(name));
    };
#ifndef _WIN32
    // The host's own directory stream: one name per entry, without the path objects the
    // library's iterator builds for each (a listing is read at the start of nearly every command).
    // An error part-way ends the stream as its end does.
    DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
    if (stream == nullptr)
        return nullptr;
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            add(std::string(name));
    }
    closedir(stream);
#else
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    if (ec)
        return nullptr;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        add(it->path().filename().string());
    }
#endif
    return listing;
}

std::optional<std::string> DirectoryListing::findIgnoringCase(std::string_view name) const {
    const auto found = byUpperName_.find(upper(name));
    if (found == byUpperName_.end())
        return std::nullopt;
    return names_[found->second];
}

ListingScope::ListingScope() : outermost_(gOpenScope == nullptr) {
    if (outermost_)
        gOpenScope = this;
}

ListingScope::~ListingScope() {
    if (outermost_)
        gOpenScope = nullptr;
}

std::shared_ptr<const DirectoryListing> ListingScope::listingOf(const std::string& dir) {
    if (gOpenScope == nullptr)
        return DirectoryListing::read(dir);
    auto& kept = gOpenScope->listings_;
    const std::string key = keyOf(dir, gOpenScope->workingDirectory());
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    auto listing = DirectoryListing::read(dir);
    kept.emplace(key, listing);
    return listing;
}

const std::string& ListingScope::workingDirectory() {
    // Asked once: nothing within a scope changes the working directory.
    if (!cwdKnown_) {
        std::error_code ec;
        const fs::path cwd = fs::current_path(ec);
        cwd_ = ec ? std::string() : cwd.string();
        cwdKnown_ = true;
    }
    return cwd_;
}

bool ListingScope::isOpen() {
    return gOpenScope != nullptr;
}

bool ListingScope::keeps(const std::string& dir) {
    if (gOpenScope == nullptr)
        return false;
    const auto found = gOpenScope->listings_.find(keyOf(dir, gOpenScope->workingDirectory()));
    return found != gOpenScope->listings_.end() && found->second != nullptr;
}

void ListingScope::forget(const std::string& dir) {
    if (gOpenScope != nullptr)
        gOpenScope->listings_.erase(keyOf(dir, gOpenScope->workingDirectory()));
}

}  // namespace qolmar
