// The names in one directory, read from the host once, and the scope within which each directory
// is read only once. A scan of the file browser looks at every entry of a directory and, for each
// spectrum, at its companions in any letter case ("x.1r" beside "x.aqs" is asked for as
// "x.AQS"); without a scope every such look-up reads the whole directory again, so a directory of
// thousands of pairs costs a listing per file. While a ListingScope lives on a thread, directory
// searches and the letter-case rule of the file services take their names from one listing per
// directory, read at the first request.
//
// A listing is a snapshot: an entry created or removed after it was read is not seen until the
// scope ends. A scope is therefore opened only around work that reads (a scan), never around work
// that creates, renames or removes files.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qolmar {

class DirectoryListing {
  public:
    // The names of dir's entries in the host's directory order ("." and ".." not among them);
    // null when the directory cannot be read. An error part-way ends the listing there.
    static std::shared_ptr<const DirectoryListing> read(const std::string& dir);

    const std::vector<std::string>& names() const { return names_; }
    // The first name in directory order that equals name without regard to letter case.
    std::optional<std::string> findIgnoringCase(std::string_view name) const;

  private:
    std::vector<std::string> names_;
    // Upper-cased name -> index of its first spelling in names_.
    std::unordered_map<std::string, std::size_t> byUpperName_;
};

class ListingScope {
  public:
    // Opens a scope on this thread; within an open scope a new one adds nothing and shares it.
    ListingScope();
    ~ListingScope();
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;

    // The listing of dir: from the scope open on this thread (read at the first request), or
    // read afresh when none is open. Null when the directory cannot be read.
    static std::shared_ptr<const DirectoryListing> listingOf(const std::string& dir);
    // Whether a scope is open on this thread.
    static bool isOpen();
    // Whether the open scope keeps a listing of dir (which was there when it was read).
    static bool keeps(const std::string& dir);
    // Drops the listing of dir the open scope keeps, if any: for the rare step within a scope that
    // changes a directory (completing the renames a killed run left), so that later look-ups read
    // it again.
    static void forget(const std::string& dir);

  private:
    const std::string& workingDirectory();

    bool outermost_;
    bool cwdKnown_ = false;
    std::string cwd_;
    std::unordered_map<std::string, std::shared_ptr<const DirectoryListing>> listings_;
};

}  // namespace qolmar
