// The drives the file list offers besides the directories: floppy drives by the count the machine
// reports, then the fixed drives C, D, E, ... as long as each one can be entered. A POSIX host has
// no drive letters, so its list is empty and the file list shows no drive entries; a test feeds a
// DriveHost of its own to walk the same path with drives.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qolmar {

struct Drive {
    char letter = 'C';
    bool floppy = false;
    friend bool operator==(const Drive&, const Drive&) = default;
};

// What the host says about its drives.
class DriveHost {
  public:
    DriveHost() = default;
    DriveHost(const DriveHost&) = delete;
    DriveHost& operator=(const DriveHost&) = delete;
    virtual ~DriveHost() = default;

    // The number of floppy drives the machine has (0..4); they are A, B, ... in that count and
    // are never touched to find out whether a disk is in them.
    virtual int floppyCount() const = 0;
    // True when the root of the drive (letter 'C'..'Z') can be entered.
    virtual bool rootEnterable(char letter) const = 0;
};

// The host's own drives: none on POSIX; the logical drives on Windows.
std::unique_ptr<DriveHost> makeHostDrives();

// The root of a drive: the letter, a colon and the separator ("C:\" on Windows).
std::string driveRoot(char letter);

// The drives to list: the floppies, then the fixed drives from C on, stopping at the first letter
// that is not taken. A letter is taken when its root can be entered or when its root is the
// directory the program stands in (compared without regard to letter case), so the current drive
// is always listed.
std::vector<Drive> enumerateDrives(const DriveHost& host, std::string_view currentDirectory);

}  // namespace qolmar
