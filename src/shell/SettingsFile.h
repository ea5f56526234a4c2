// The settings file "qolmar.sta" and the twelve settings it holds. Each setting lives with its
// owner (the spectrum colour in the spectrum, most of them in Settings, the sort order and the
// browsed directory here for the directory list); one value table of twelve ValueRefs reaches
// them, and every way in or out of the file, and the System Configuration window's snapshot of
// its first nine, goes through that table's packed form.
//
// Layout (binary, little-endian, no header, no padding; n <= 9, m <= 255):
//
//   offset   size   value                                  table entry, ValueType
//   0        1      spectrum colour 0..15                  0  Color
//   1        1      cursor colour                          1  Color
//   2        1      scale colour                           2  Color
//   3        1      mark colour                            3  Color
//   4        2      mouse delay (ms), 0..500               4  Word
//   6        2      beep delay (ms), 0..500                5  Word
//   8        1 + n  sort order name: length n, then text   6  String
//   9 + n    1      export standard (FileFormat code 0..10) 7 ExportStandard
//   10 + n   1      sort order code (SortOrder 0..2)       8  Byte
//   11 + n   2      axis row (a row of the plot)           9  Word
//   13 + n   1      axis unit (0 Hz, 1 ppm)                10 Byte
//   14 + n   1 + m  browsed directory: length m, text      11 String
//
// 15 + n + m bytes in all; with the built-in settings ("Name", the directory C:\DATA) 26 bytes.
// The window's configuration table is entries 0..8.
//
// A file is taken only whole: exactly the twelve values, each within its range. Anything else
// (too short, a length that runs past the end, a string longer than its field, bytes left over,
// a value out of range) leaves every setting as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "browser/DirectoryList.h"
#include "common/ByteOrder.h"
#include "platform/HostFile.h"
#include "ui/ValueRef.h"

namespace qolmar {

class Spectrum;
struct Settings;

class SettingsFile {
  public:
    static constexpr std::size_t kValueCount = 12;
    static constexpr std::size_t kConfigurationCount = 9;
    static constexpr std::size_t kMaxSortOrderName = 9;
    // The longest file there can be: every fixed field, the longest sort order name and the
    // longest path.
    static constexpr std::size_t kMaxBytes = 15 + kMaxSortOrderName + kMaxPathLength;

    enum class ReadResult : std::uint8_t {
        NoFile,      // nothing at the path: nothing changed
        Unreadable,  // something there that cannot be opened or read: nothing changed
        Rejected,    // not a settings file this program takes (see above): nothing changed
        Taken,       // every value set from the file
    };

    SettingsFile(Spectrum& spectrum, Settings& settings);
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // All twelve entries in file order, and the first nine.
    std::span<const ValueRef> table() const { return table_; }
    std::span<const ValueRef> configuration() const {
        return std::span<const ValueRef>(table_).first(kConfigurationCount);
    }

    // The packed form of the nine configuration values, and those values set back from it.
    std::vector<std::uint8_t> Snapshot() const;
    void RestoreSnapshot(const std::vector<std::uint8_t>& snapshot);

    // The whole file's bytes; and the settings taken from such bytes (see above for what is
    // refused). False, and nothing changed, for bytes that are refused.
    std::vector<std::uint8_t> Serialise() const;
    bool Deserialise(ByteView bytes);

    // Reads at most kMaxBytes + 1 bytes of the file at path and takes them. Only a regular file
    // is read (a named pipe or a device is never opened, so nothing blocks); anything else that
    // stands there (a device, a pipe, a directory, a link that leads nowhere or in a loop) is
    // Unreadable. why, when given, gets the reason in words for a result other than Taken.
    ReadResult Read(const std::string& path, std::string* why = nullptr);
    // Writes the twelve values to path, making its folder when it is missing, through a
    // temporary beside it that replaces the old file in one step once it is complete. False
    // when the file cannot be written (the old one then stays as it was), or when the browsed
    // directory is longer than its field.
    bool Write(const std::string& path) const;

    // The sort order as the file and the window hold it: the code and its name. The directory
    // list keeps the one in force; the name always follows the code.
    SortOrder sortOrder() const { return static_cast<SortOrder>(sortOrderCode_); }
    void SetSortOrder(SortOrder order);
    // The browsed directory as the file holds it: the directory list's path before writing, the
    // directory to go back to after reading.
    std::string directory;

  private:
    bool valuesInRange() const;

    std::uint8_t sortOrderCode_ = static_cast<std::uint8_t>(SortOrder::Name);
    std::string sortOrderName_;
    std::vector<ValueRef> table_;
};

}  // namespace qolmar
