// The model behind the Files List: the directory being browsed, one entry per drive, directory
// and recognised spectrum file in it, their order, and what activating an entry does (enter a
// drive or directory, or hand a spectrum file to loading). Files are listed only when format
// detection recognises them, so the list is a catalogue of loadable spectra with their families.
//
// The process's current directory never stays inside the browsed directory: every change is
// made, read back and undone again, and names are joined into full paths against the list's own
// path. Host names are kept in full; only the display text is cut to its 20 characters, and
// shows each character beyond ASCII as one replacement glyph (common/DisplayText.h).
//
// The list holds every entry of the directory, booked against the heap budget (an entry, its
// texts and the Files List's row of it); when the budget cannot take the next one the scan stops
// there, the entries so far stay, and memoryShort is called. An entry whose full path is longer
// than the host path limit is listed all the same (a spectrum is recognised from inside its
// directory); opening it is refused by whoever opens it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DirectorySearch.h"
#include "platform/Drives.h"
#include "platform/HeapBudget.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

enum class SortOrder : std::uint8_t { Unsorted = 0, Name = 1, Extension = 2 };
// "Unsorted", "Name", "Extension"; "Unsorted" for a code outside the table.
std::string_view sortOrderName(SortOrder order);

// Entries of a drive carry this attribute bit.
inline constexpr std::uint16_t kAttrDrive = 0x80;
// The format code of drive and directory entries.
inline constexpr std::uint8_t kNoFormat = 255;

struct DirEntry {
    std::string displayText;      // the row text, at most 20 characters
    std::string name;             // the name in the directory (processed spectra shown as FT)
    std::uint16_t attribute = 0;  // the search record's attribute; kAttrDrive for a drive
    std::uint8_t formatCode = kNoFormat;

    bool isDrive() const { return (attribute & kAttrDrive) != 0; }
    bool isDirectory() const { return !isDrive() && (attribute & kAttrDirectory) != 0; }
};

class DirectoryList {
  public:
    static constexpr std::size_t kDisplayWidth = 20;
    // What an entry is booked at besides its record and its two texts: the Files List's copy of
    // the row text and the value reference that shows it.
    static constexpr std::size_t kRowBytes = 64;
    using PathHandler = std::function<void(const std::string&)>;

    DirectoryList(const DriveHost& drives, HeapBudget& heap) : drives_(&drives), booked_(heap) {}

    // Sets the fields and the path: startPath when it can be entered, else the current
    // directory. The current directory is the one the program stands in from now on; every
    // change of directory returns to it. Does not scan.
    void Create(std::string_view startPath, std::string_view mask, PathHandler fileChosen,
                PathHandler errorHandler, SortOrder order);

    // Rebuilds the entries of the current path: drives (at a file-system root), directories
    // ("..", never "."), then the recognised spectrum files, sorted. The directory is listed once
    // for the whole rescan, companion look-ups of the detection included. Rows that would read
    // alike are told apart (see distinctColumnNames).
    void Rescan();
    // False after a rescan that stopped because the heap budget could not take another entry.
    bool complete() const { return complete_; }
    // Called at the end of such a rescan (the Files List says that it does not show everything).
    std::function<void()> memoryShort;

    int entryCount() const { return static_cast<int>(entries_.size()); }
    const DirEntry& entry(int i) const { return entries_[static_cast<std::size_t>(clampIndex(i))]; }
    // name unchanged when it has a directory part, else joined to the path.
    std::string fullName(std::string_view name) const;
    std::string fullName(int i) const { return fullName(entry(i).name); }

    // Enters the drive or directory of entry i (clamped into the list), or calls the
    // file-chosen handler with the full name of a spectrum file. Nothing on an empty list.
    void Activate(int i);
    // Enters a drive root or a directory (relative targets resolve against the path) and
    // rescans. When it cannot be entered or read, the error handler gets the target and the
    // path and entries stay as they were; returns whether the change was made.
    bool ChangeDirectory(std::string_view target);

    // Takes effect at the next rescan.
    void SetSortOrder(SortOrder order);
    SortOrder sortOrder() const { return order_; }
    std::string_view sortOrderText() const { return sortOrderName(order_); }

    const std::string& path() const { return path_; }
    const std::string& mask() const { return mask_; }
    // The index of the first entry that takes part in sorting (after the drives); -1 when no
    // drive is listed.
    int firstSortable() const { return firstSortable_; }

  private:
    int clampIndex(int i) const;
    void scan(std::uint8_t attributes);
    void addEntry(const SearchRecord& record);
    // The family of a file of the list; one whose full path is too long for the file services
    // is recognised by its name from inside the directory.
    FileFormat detect(const SearchRecord& record) const;
    void addDrives();
    void sortFrom(int first);
    // The row texts of entries whose shortened names read alike made distinct.
    void distinguishRows();
    // Enters dir and checks that its entries can be read.
    static bool enterReadable(std::string_view dir);

    const DriveHost* drives_;
    std::vector<DirEntry> entries_;
    HeapBooking booked_;  // what entries_ holds, against the heap budget
    bool complete_ = true;
    std::string path_;
    std::string home_;  // the current directory of the program, returned to after each change
    std::string mask_ = "*.*";
    SortOrder order_ = SortOrder::Name;
    int firstSortable_ = -1;
    PathHandler fileChosen_;
    PathHandler errorHandler_;
};

// The 12-character name column of a row: the name part padded to 9 characters (a longer one is
// cut to 7 with "~" and a blank), then the first 3 characters of the extension; ".." followed by
// ten blanks.
std::string columnName(std::string_view name);

// The name columns of names whose columnName reads alike (the same text, letter case aside),
// made distinct, in the order given: the base keeps its front and, after the "~", as much of its
// end as tells the names apart ("menthol-1h", "menthol-13c", "menthol-cosy" give "mentho~h",
// "mentho~c", "mentho~y"); where no end does, they are numbered as old short names were
// ("sample~1", "sample~2"). A result never reads like one of taken, the other rows' columns.
std::vector<std::string> distinctColumnNames(const std::vector<std::string>& names,
                                             const std::vector<std::string>& taken);

}  // namespace qolmar
