// The drive list: empty on this host, and the listing rule walked with drives of a test's own.
#include "platform/Drives.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"

namespace qolmar {
namespace {

class FakeDrives final : public DriveHost {
  public:
    FakeDrives(int floppies, std::string present) : floppies_(floppies), present_(present) {}
    int floppyCount() const override { return floppies_; }
    bool rootEnterable(char letter) const override {
        return present_.find(letter) != std::string::npos;
    }

  private:
    int floppies_;
    std::string present_;
};

// "A* C D": A a floppy, C and D fixed.
std::string describe(const std::vector<Drive>& drives) {
    std::string text;
    for (const Drive& d : drives) {
        if (!text.empty())
            text += ' ';
        text += d.letter;
        if (d.floppy)
            text += '*';
    }
    return text;
}

TEST(Drives, ThisHostHasNone) {
    EXPECT_TRUE(enumerateDrives(*makeHostDrives(), currentDirectory()).empty());
    HeadlessPlatform platform;
    EXPECT_TRUE(enumerateDrives(platform.drives(), "/").empty());
}

TEST(Drives, FloppiesByCountThenFixedDrivesUpToTheFirstGap) {
    struct Case {
        int floppies;
        const char* present;
        std::string current;
        const char* expected;
    };
    const Case cases[] = {
        {1, "CD", "", "A* C D"},
        {2, "CDE", "", "A* B* C D E"},
        {0, "CDF", "", "C D"},         // F lies beyond the gap at E
        {0, "D", "", ""},              // without C nothing after it is tried
        {0, "", driveRoot('C'), "C"},  // the drive the program stands on counts
        {0, "D", driveRoot('c'), "C D"},
        {0, "C", "C:", "C"},
        {9, "", "", "A* B* C* D*"},  // the machine reports at most four
        {-1, "", "", ""},
    };
    for (const Case& c : cases) {
        const FakeDrives host(c.floppies, c.present);
        EXPECT_EQ(describe(enumerateDrives(host, c.current)), c.expected)
            << c.floppies << " floppies, drives " << c.present << ", in " << c.current;
    }
}

TEST(Drives, APlatformTakesDrivesOfItsOwn) {
    HeadlessPlatform platform;
    platform.setDrives(std::make_unique<FakeDrives>(1, "CD"));
    EXPECT_EQ(describe(enumerateDrives(platform.drives(), "/")), "A* C D");
    EXPECT_EQ(driveRoot('D'), std::string("D:") + kPathSeparator);
}

}  // namespace
}  // namespace qolmar
