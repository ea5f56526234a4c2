#include "browser/DirectoryList.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/DisplayText.h"
#include "common/TextCase.h"
#include "formats/DetectFormat.h"
#include "formats/FormatRegistry.h"
#include "platform/DirectoryListing.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "platform/ReplacementSet.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

constexpr std::array<std::string_view, 3> kSortOrderNames = {"Unsorted", "Name", "Extension"};
// The name column of a row: the base in 9 characters (at most 8 of the name, a blank after), then
// 3 of the extension.
constexpr std::size_t kColumnWidth = 12;
constexpr std::size_t kColumnBaseWidth = 9;
constexpr std::size_t kShortBaseLength = 8;

std::string cut(std::string text, std::size_t n) {
    if (text.size() > n)
        text.resize(n);
    return text;
}

bool hasDirectoryPart(std::string_view name) {
    return name.find('/') != std::string_view::npos ||
           name.find(kPathSeparator) != std::string_view::npos;
}

// The part from the last dot, empty when there is none.
std::string_view extensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// a against b as the list shows them, without regard to letter case: negative, 0 or positive. A
// text that is a prefix of another sorts first. No copies: a sort of thousands of names makes
// many comparisons.
int compareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(lowerChar(a[i]));
        const auto cb = static_cast<unsigned char>(lowerChar(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Names without regard to letter case, then byte by byte so that the order is total.
bool nameLess(const DirEntry& a, const DirEntry& b) {
    const int c = compareIgnoringCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

bool extensionLess(const DirEntry& a, const DirEntry& b) {
    const int c = compareIgnoringCase(extensionOf(a.name), extensionOf(b.name));
    return c != 0 ? c < 0 : nameLess(a, b);
}

// What an entry holds on the heap, as it is booked.
std::size_t entryBytes(const DirEntry& e) {
    return sizeof(DirEntry) + e.name.size() + e.displayText.size() + DirectoryList::kRowBytes;
}

}  // namespace

std::string_view sortOrderName(SortOrder order) {
    const auto code = static_cast<std::size_t>(order);
    return code < kSortOrderNames.size() ? kSortOrderNames[code] : kSortOrderNames[0];
}

std::string columnName(std::string_view name) {
    if (name == "..")
        return ".." + std::string(kColumnWidth - 2, ' ');
    const std::size_t dot = name.rfind('.');
    std::string base(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
    std::string ext(dot == std::string_view::npos || dot == 0 ? std::string_view()
                                                              : name.substr(dot + 1));
    if (base.size() > kShortBaseLength)
        base = base.substr(0, kShortBaseLength - 1) + "~";
    base.resize(kColumnBaseWidth, ' ');
    ext = cut(ext, 3);
    ext.resize(3, ' ');
    return base + ext;
}

namespace {

// The base of a name as columnName takes it, and the rest of the column (the extension part).
struct ColumnParts {
    std::string base;
    std::string rest;
};

ColumnParts columnParts(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot != 0;
    std::string rest = columnName(name).substr(kColumnBaseWidth);
    return {std::string(hasExtension ? name.substr(0, dot) : name), rest};
}

// A base in the 8 characters a column gives it: front, "~", then the end tail.
std::string frontAndTail(const std::string& base, std::size_t tail) {
    const std::size_t front = kShortBaseLength - 1 - tail;
    return base.substr(0, front) + "~" + base.substr(base.size() - tail);
}

std::string padded(std::string base, const std::string& rest) {
    base.resize(kColumnBaseWidth, ' ');
    return base + rest;
}

}  // namespace

std::vector<std::string> distinctColumnNames(const std::vector<std::string>& names,
                                             const std::vector<std::string>& taken) {
    std::set<std::string> others;
    for (const std::string& t : taken)
        others.insert(lower(t));
    std::vector<ColumnParts> parts;
    for (const std::string& n : names)
        parts.push_back(columnParts(n));
    const auto allDistinct = [&](const std::vector<std::string>& candidate) {
        std::set<std::string> seen;
        for (const std::string& c : candidate) {
            if (others.count(lower(c)) != 0 || !seen.insert(lower(c)).second)
                return false;
        }
        return true;
    };
    // Only a base longer than a column takes is shortened; one that fits stays whole.
    std::vector<std::string> result(names.size());
    for (std::size_t tail = 1; tail + 2 <= kShortBaseLength; ++tail) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& base = parts[i].base;
            result[i] = padded(base.size() > kShortBaseLength ? frontAndTail(base, tail) : base,
                               parts[i].rest);
        }
        if (allDistinct(result))
            return result;
    }
    for (std::size_t number = 1;; ++number) {
        // Numbered from 1 in the order given; the numbers go on past any that are taken.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string suffix = "~" + std::to_string(number + i);
            const std::size_t front = kShortBaseLength - std::min(suffix.size(), kShortBaseLength);
            result[i] = padded(parts[i].base.substr(0, front) + suffix, parts[i].rest);
        }
        if (allDistinct(result) || number > names.size() + taken.size())
            return result;
    }
}

void DirectoryList::Create(std::string_view startPath, std::string_view mask,
                           PathHandler fileChosen, PathHandler errorHandler, SortOrder order) {
    mask_ = std::string(mask);
    fileChosen_ = std::move(fileChosen);
    errorHandler_ = std::move(errorHandler);
    SetSortOrder(order);
    home_ = currentDirectory();
    path_ = home_;
    if (changeDirectory(startPath))
        path_ = currentDirectory();
    changeDirectory(home_);
}

int DirectoryList::clampIndex(int i) const {
    const int last = entryCount() - 1;
    return i < 0 ? 0 : (i > last ? last : i);
}

std::string DirectoryList::fullName(std::string_view name) const {
    if (hasDirectoryPart(name))
        return std::string(name);
    if (isRootDirectory(path_) || (!path_.empty() && path_.back() == kPathSeparator))
        return path_ + std::string(name);
    return path_ + kPathSeparator + std::string(name);
}

void DirectoryList::Rescan() {
    // A set a killed run left half replaced is completed before the list reads it.
    settleReplacementsAround(path_);
    const ListingScope oneListing;
    entries_.clear();
    booked_.release();
    complete_ = true;
    firstSortable_ = -1;
    if (isRootDirectory(path_))
        addDrives();
    scan(kAttrDirectory);
    scan(kAttrReadOnly | kAttrArchive);
    sortFrom(firstSortable_);
    distinguishRows();
    if (!complete_ && memoryShort)
        memoryShort();
}

void DirectoryList::scan(std::uint8_t attributes) {
    DirectorySearch search;
    SearchRecord record;
    const std::string pattern = fullName(attributes == kAttrDirectory ? "*.*" : mask_);
    for (SearchStatus status = search.findFirst(pattern, attributes, record);
         status == SearchStatus::Ok && complete_; status = search.findNext(record)) {
        // The mask lets plain files through a directory search: keep what was asked for.
        if ((record.attribute & attributes) == 0 || record.name == ".")
            continue;
        addEntry(record);
    }
}

void DirectoryList::addEntry(const SearchRecord& record) {
    DirEntry e;
    e.attribute = record.attribute;
    e.name = record.name;
    if ((record.attribute & kAttrDrive) != 0) {
        e.displayText = cut(record.name + "          [DRIVE]", kDisplayWidth);
    } else if ((record.attribute & kAttrDirectory) != 0) {
        e.displayText = cut(columnName(displayForm(record.name)) + " [DIR]", kDisplayWidth);
    } else {
        const FileFormat format = detect(record);
        if (format == FileFormat::Default)
            return;
        // A family may show a file under another name; its reader turns it back.
        e.name = listName(format, record.name);
        e.formatCode = static_cast<std::uint8_t>(format);
        e.displayText = cut(lower(columnName(displayForm(e.name))) + std::string(formatTag(format)),
                            kDisplayWidth);
    }
    if (!booked_.grow(entryBytes(e), kMemoryReserve)) {
        complete_ = false;
        return;
    }
    entries_.push_back(std::move(e));
}

FileFormat DirectoryList::detect(const SearchRecord& record) const {
    const std::string full = fullName(record.name);
    if (full.size() <= kMaxPathLength)
        return detectFormat(full, record.size);
    FileFormat format = FileFormat::Default;
    if (changeDirectory(path_))
        format = detectFormat(record.name, record.size);
    changeDirectory(home_);
    return format;
}

void DirectoryList::addDrives() {
    for (const Drive& d : enumerateDrives(*drives_, home_)) {
        if (!complete_)
            break;
        addEntry(SearchRecord{static_cast<std::uint8_t>(kAttrDrive), 0, std::string(1, d.letter)});
    }
    firstSortable_ = static_cast<int>(entries_.size());
}

void DirectoryList::sortFrom(int first) {
    if (entries_.empty())
        return;
    const int last = entryCount() - 1;
    first = std::clamp(first, 0, last);
    const auto begin = entries_.begin() + first;
    if (last != 0 && order_ != SortOrder::Unsorted) {
        std::sort(begin, entries_.end(), order_ == SortOrder::Name ? nameLess : extensionLess);
    }
    // "..", then the other directories, then the files, each group in its sorted order.
    std::stable_partition(begin, entries_.end(), [](const DirEntry& e) { return e.isDirectory(); });
    const auto parent = std::find_if(
        begin, entries_.end(), [](const DirEntry& e) { return e.isDirectory() && e.name == ".."; });
    if (parent != entries_.end())
        std::rotate(begin, parent, parent + 1);
}

void DirectoryList::distinguishRows() {
    // Rows that read alike, by their text without letter case; a drive's row is its letter.
    std::map<std::string, std::vector<std::size_t>> alike;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].isDrive())
            alike[lower(entries_[i].displayText)].push_back(i);
    }
    std::vector<std::string> columns;
    for (const DirEntry& e : entries_)
        columns.push_back(e.displayText.substr(0, std::min(e.displayText.size(), kColumnWidth)));
    for (const auto& [text, group] : alike) {
        if (group.size() < 2)
            continue;
        std::vector<std::string> names;
        std::set<std::size_t> members(group.begin(), group.end());
        std::vector<std::string> taken;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (members.count(i) == 0)
                taken.push_back(columns[i]);
        }
        for (const std::size_t i : group)
            names.push_back(displayForm(entries_[i].name));
        const std::vector<std::string> distinct = distinctColumnNames(names, taken);
        for (std::size_t k = 0; k < group.size(); ++k) {
            DirEntry& e = entries_[group[k]];
            const std::string label =
                e.displayText.substr(std::min(e.displayText.size(), kColumnWidth));
            const std::string column = e.isDirectory() ? distinct[k] : lower(distinct[k]);
            e.displayText = cut(column + label, kDisplayWidth);
        }
    }
}

void DirectoryList::Activate(int i) {
    if (entries_.empty())
        return;
    const DirEntry& e = entry(i);
    if (e.isDrive()) {
        const std::string root = driveRoot(e.name.empty() ? 'C' : e.name[0]);
        ChangeDirectory(root);
    } else if (e.isDirectory()) {
        const std::string name = e.name;
        ChangeDirectory(name);
    } else if (fileChosen_) {
        fileChosen_(fullName(e.name));
    }
}

bool DirectoryList::enterReadable(std::string_view dir) {
    if (!changeDirectory(dir))
        return false;
    DirectorySearch probe;
    SearchRecord record;
    return probe.findFirst("*.*", kAttrDirectory, record) == SearchStatus::Ok;
}

bool DirectoryList::ChangeDirectory(std::string_view target) {
    const std::string wanted(target);
    bool entered = changeDirectory(path_) && enterReadable(wanted);
    std::string newPath;
    if (entered) {
        newPath = currentDirectory();
        // A path the file services would refuse cannot be browsed.
        entered = !newPath.empty() && newPath.size() <= kMaxPathLength;
    }
    changeDirectory(home_);
    if (!entered) {
        if (errorHandler_)
            errorHandler_(wanted);
        return false;
    }
    path_ = newPath;
    Rescan();
    return true;
}

void DirectoryList::SetSortOrder(SortOrder order) {
    order_ = static_cast<std::size_t>(order) < kSortOrderNames.size() ? order : SortOrder::Unsorted;
}

}  // namespace qolmar
