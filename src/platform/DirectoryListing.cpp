// Directory listings read once, and the per-thread scope that keeps them.
#include "platform/DirectoryListing.h"

#include <system_error>

#include "common/TextCase.h"
#include "platform/HostFile.h"

namespace qolmar {
namespace fs = std::filesystem;

namespace {

thread_local ListingScope* gOpenScope = nullptr;

bool isSeparator(char c) {
    return c == '/' || c == kPathSeparator;
}

// One spelling per directory as far as the text goes: absolute, without trailing separators or
// "." components at the end. (Not normalised further: "a/link/.." is not "a".)
std::string keyOf(const fs::path& dir) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(dir.empty() ? fs::path(".") : dir, ec);
    std::string key = ec ? dir.string() : absolute.string();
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

std::shared_ptr<const DirectoryListing> DirectoryListing::read(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec)
        return nullptr;
    auto listing = std::make_shared<DirectoryListing>();
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        listing->byUpperName_.emplace(upper(it->path().filename().string()),
                                      listing->names_.size());
        listing->names_.push_back(it->path().filename().string());
    }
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

std::shared_ptr<const DirectoryListing> ListingScope::listingOf(const fs::path& dir) {
    if (gOpenScope == nullptr)
        return DirectoryListing::read(dir);
    auto& kept = gOpenScope->listings_;
    const std::string key = keyOf(dir);
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    auto listing = DirectoryListing::read(dir);
    kept.emplace(key, listing);
    return listing;
}

bool ListingScope::isOpen() {
    return gOpenScope != nullptr;
}

void ListingScope::forget(const fs::path& dir) {
    if (gOpenScope != nullptr)
        gOpenScope->listings_.erase(keyOf(dir));
}

}  // namespace qolmar
