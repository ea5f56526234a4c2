// Drive enumeration on the host and the listing rule shared by every host.
#include "platform/Drives.h"

#include <algorithm>

#include "common/TextCase.h"
#include "platform/HostFile.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace qolmar {

namespace {

// The Windows branch asks the system; the other answers 0 and false, which gives enumerateDrives
// no floppies and no enterable root.
class HostDrives final : public DriveHost {
  public:
#ifdef _WIN32
    int floppyCount() const override {
        int count = 0;
        for (char letter = 'A'; letter <= 'B'; ++letter) {
            const std::string root = driveRoot(letter);
            // The test goes by the type of the drive, so a floppy drive without a disk still
            // counts.
            if (GetDriveTypeA(root.c_str()) == DRIVE_REMOVABLE)
                ++count;
        }
        return count;
    }
    bool rootEnterable(char letter) const override {
        const DWORD mask = GetLogicalDrives();
        // The range test comes first because it keeps the shift within 0..25; 'C' tests bit 2 of
        // the mask.
        return letter >= 'A' && letter <= 'Z' && (mask & (1u << (letter - 'A'))) != 0;
    }
#else
    int floppyCount() const override {
        return 0;
    }
    bool rootEnterable(char) const override {
        return false;
    }
#endif
};

}  // namespace

std::unique_ptr<DriveHost> makeHostDrives() {
    return std::make_unique<HostDrives>();
}

std::string driveRoot(char letter) {
    // Braces build the string from three characters.
    return std::string{letter, ':', kPathSeparator};
}

std::vector<Drive> enumerateDrives(const DriveHost& host, std::string_view currentDirectory) {
    std::vector<Drive> drives;
    // A negative count becomes 0, so the loop below adds nothing.
    const int floppies = std::clamp(host.floppyCount(), 0, 4);
    for (int i = 0; i < floppies; ++i)
        drives.push_back({static_cast<char>('A' + i), true});
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        // The first gap ends the list: with C, D and F enterable but not E, the result is C and D.
        if (!host.rootEnterable(letter) && !equalsIgnoreCase(driveRoot(letter), currentDirectory))
            break;
        drives.push_back({letter, false});
    }
    return drives;
}

}  // namespace qolmar
