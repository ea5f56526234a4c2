// Directory searches in the DOS manner: find first and find next over the entries of one
// directory whose names match a pattern, filtered by an attribute mask, each reported with its
// attribute byte, size and full host name.
//
// Attributes of host entries: a directory is 10h; a regular file is archive 20h; 01h is added when
// the user cannot write the entry; 02h (hidden) when its name starts with "." (the entries "." and
// ".." themselves are plain directories). Anything else (devices, pipes, sockets) is a system
// entry, 04h, so that no file search of the program ever opens one. Entries whose kind cannot be
// told (a link to nothing) are not reported.
//
// The mask works as DOS's does: files without the hidden and system bits are always reported;
// directories, hidden and system entries only when the mask holds their bits. So a search with
// 10h reports directories and plain files alike (the caller keeps what it wants), and one with 21h
// reports plain files only. Outside the file-system root a search begins with "." and "..", as a
// DOS subdirectory does; the rest come in the host's directory order. The names come from the
// directory's listing (DirectoryListing.h): inside a ListingScope, several searches of one
// directory share one listing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace qolmar {

class DirectoryListing;

inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;
inline constexpr std::uint8_t kAttrAnyFile = 0x3F;

// The DOS error of a search.
enum class SearchStatus : int {
    Ok = 0,
    PathNotFound = 3,  // the directory does not exist, cannot be read, or the pattern is too long
    NoMoreFiles = 18,  // nothing (more) matches
};

struct SearchRecord {
    std::uint8_t attribute = 0;
    std::int64_t size = 0;  // bytes of a regular file, 0 for anything else
    std::string name;       // the name as the host spells it, never cut
};

// The attribute byte of the host entry at path with the given name (see above), or nothing when
// its kind cannot be told.
bool hostAttributes(const std::filesystem::path& path, std::string_view name,
                    std::uint8_t& attribute, std::int64_t& size);

// True when name matches pattern without regard to letter case: '?' is any one character, '*' any
// run of characters; "*.*" and "*" match every name, and a name without an extension also
// matches a pattern that ends in ".*" or "." as if its extension were empty ("fid" matches "f*.*"
// and "*.").
bool matchesPattern(std::string_view name, std::string_view pattern);

class DirectorySearch {
  public:
    // Starts a search. pattern is a path whose last component is the name pattern ("*.*",
    // "/data/exp/*.1r"); its directory part goes through the letter-case rule (and the path
    // limit), and an empty directory part means the current directory. Reports the first entry that
    // matches and passes the mask into record.
    SearchStatus findFirst(std::string_view pattern, std::uint8_t attributes, SearchRecord& record);
    // The next entry of the search begun by findFirst; NoMoreFiles after the last one (and without
    // a search).
    SearchStatus findNext(SearchRecord& record);

  private:
    bool passes(const SearchRecord& r) const;
    bool nextDirectoryEntry(SearchRecord& record);

    std::filesystem::path dir_;
    std::string namePattern_;
    std::uint8_t mask_ = 0;
    int dotsLeft_ = 0;  // "." and ".." still to report
    bool active_ = false;
    std::shared_ptr<const DirectoryListing> listing_;
    std::size_t next_ = 0;  // the listing's next name
};

}  // namespace qolmar
