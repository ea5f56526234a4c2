/*
 * Feeds scripted key and mouse events to a Files List window on a headless screen and checks its
 * rows, highlight, scroll position and path line. Tests fill a temporary directory, open() scans
 * it into the DirectoryList and draws the window, and pass() then handles one event. Activating a
 * row reports through callbacks into chosen or failed. Files must exist before open(), since the
 * rows come from its scan.
 */
#include "browser/FileListWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/TextCase.h"
#include "platform/HostDirectory.h"
#include "support/FamilyFixtures.h"
#include "support/TempDir.h"
#include "ui/ToolkitFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

class NoDrives : public DriveHost {
  public:
    int floppyCount() const override { return 0; }
    bool rootEnterable(char) const override { return false; }
};

// The Files List on a headless screen over a temporary directory of n CALM spectra (and the
// directories asked for); the main loop's Files List steps run on scripted events.
class FileListWindowTest : public test::ToolkitTest {
  protected:
    void SetUp() override { home = currentDirectory(); }
    void TearDown() override { changeDirectory(home); }

    void fill(int spectra, std::vector<std::string> dirs = {}) {
        for (const std::string& d : dirs)
            fs::create_directories(dir.path() / d);
        for (int i = 0; i < spectra; ++i) {
            char name[32];
            // Three digits make name order equal number order: s010 comes after s009. With no
            // directories, entry 0 is ".." and entry i + 1 is spectrum i.
            std::snprintf(name, sizeof name, "s%03d.clm", i);
            dir.write(name, test::calmFile({.size = 100, .widthHz = 99.0, .hzPerPoint = 1.0},
                                           std::vector<std::int16_t>(100, 1)));
        }
    }
    // Create alone leaves the list empty, so Rescan has to run before the window draws. The
    // failure callback leaves rebuildAfterActivation alone, so after a refused directory the rows
    // are refreshed and the highlight returns to row 0.
    void open(const fs::path& where) {
        directory.Create(
            where.string(), "*.*",
            [this](const std::string& p) {
                chosen.push_back(p);
                window.rebuildAfterActivation = false;  // as loading does
            },
            [this](const std::string& p) { failed.push_back(p); }, SortOrder::Name);
        directory.Rescan();
        window.Draw();
        window.DrawPathLines();
        window.Refresh();
    }
    // One pass of the main loop's Files List steps.
    void pass() {
        // Polled once, so that every handler sees the same event; polling again would take the
        // next one from the script.
        const Event e = toolkit.input().PollEvent();
        window.HandleScrollBar(e);
        window.Dispatch(e);
        window.FollowScrollBar();
        window.HandleRows(e);
        window.FollowHighlight();
    }
    void key(std::uint8_t scan) {
        script().pushExtended(scan);
        pass();
    }

    std::string home;
    NoDrives drives;
    // The list is constructed from drives and the window from the list, so these three have to
    // stay in this order.
    DirectoryList directory{drives, platform.heap()};
    FileListWindow window{toolkit, directory};
    test::TempDir dir;
    std::vector<std::string> chosen, failed;
};

TEST_F(FileListWindowTest, PageDownStopsWhereTheLastRowsFill) {
    struct Case {
        int spectra;
        std::vector<int> tops;  // top row after each PgDn
    };
    // 5 entries: range 0, the list stays put. 45 entries (".." and 44): range 24.
    for (const Case& c : {Case{4, {0, 0}}, Case{44, {15, 24, 24}}}) {
        test::TempDir d;
        for (int i = 0; i < c.spectra; ++i) {
            d.write("s" + std::to_string(i) + ".clm",
                    test::calmFile({.size = 100, .widthHz = 99.0, .hzPerPoint = 1.0},
                                   std::vector<std::int16_t>(100, 1)));
        }
        open(d.path());
        // 21 rows are visible: 45 entries give 45 - 21 = 24, while 5 entries give -16, held at 0.
        // A page is 15 rows, so the second PgDn would reach 30 and stops at 24.
        EXPECT_EQ(window.scrollBar().Maximum(), std::max(0, c.spectra + 1 - 21));
        for (int top : c.tops) {
            key(kScanPgDn);
            EXPECT_EQ(window.list().topItem(), top) << c.spectra;
        }
        key(kScanPgUp);
        key(kScanPgUp);
        EXPECT_EQ(window.list().topItem(), 0);
    }
}

TEST_F(FileListWindowTest, UpAndDownStayWithinTheVisibleRows) {
    fill(3);
    open(dir.path());
    key(kScanUp);
    EXPECT_EQ(window.list().cursorRow(), 0);
    for (int i = 0; i < 6; ++i)
        key(kScanDown);
    EXPECT_EQ(window.list().cursorRow(), 3);  // 4 entries
    EXPECT_EQ(window.list().topItem(), 0);
}

TEST_F(FileListWindowTest, EnteringTheParentShowsItsPathInUpperCase) {
    fill(2, {"Sub"});
    open(dir.path() / "Sub");
    EXPECT_EQ(window.rowText(0), "..           [DIR]");
    script().pushChar(kKeyEnter);  // row 0 is ".."
    pass();
    // Entering a directory rescans it and puts the highlight back on row 0. Sub, just left, stands
    // ahead of the spectra because directories sort first.
    EXPECT_EQ(directory.path(), dir.path().string());
    EXPECT_EQ(window.list().cursorRow(), 0);
    EXPECT_EQ(window.rowText(1), "Sub          [DIR]");
    EXPECT_EQ(window.rowText(2), "s000     clm  CALM");
    const std::string shown = window.pathLine().FitText(directory.path());
    EXPECT_NE(upper(shown), shown);  // the temporary path has lower-case letters to turn
    EXPECT_TRUE(failed.empty());
}

TEST_F(FileListWindowTest, ThePathLineNamesTheHighlightedEntryInFull) {
    // Rows cut names short; the path line gives the highlighted one whole, as it is spelt, after
    // the directory (".." names the directory alone).
    fill(1, {"Menthol-13C-long"});
    open(dir.path());
    const std::string path = upper(directory.path());
    struct Case {
        std::uint8_t key;
        std::string shown;
    };
    // The rows are "..", the directory and s000, so the keys visit rows 1, 2, 1 and 0; each step
    // starts where the one before ended.
    const Case cases[] = {
        {kScanDown, path + "/Menthol-13C-long"},
        {kScanDown, path + "/s000.clm"},
        {kScanUp, path + "/Menthol-13C-long"},
        {kScanUp, path},
    };
    for (const Case& c : cases) {
        key(c.key);
        EXPECT_EQ(window.pathLineText(), c.shown);
    }
}

TEST_F(FileListWindowTest, ChoosingASpectrumLeavesTheListAsItWas) {
    fill(3);
    open(dir.path());
    key(kScanDown);
    key(kScanDown);
    // Copied after the two Down presses, so that only what Enter changes can differ. Row 2 is
    // s001, as ".." takes row 0.
    const Framebuffer before = screen();
    saveReview("files-list");
    script().pushChar(kKeyEnter);
    pass();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(fs::path(chosen[0]).filename(), "s001.clm");
    EXPECT_EQ(window.list().cursorRow(), 2);
    EXPECT_TRUE(test::sameScreen(screen(), before));
}

TEST_F(FileListWindowTest, RowsActivateOnlyWithTheLeftButtonHeld) {
    fill(3);
    open(dir.path());
    const int rowY = 12 + 21 + 12 * 3 + 5;  // third row (s001), absolute
    script().pushMouse(40, rowY, 0);
    pass();
    EXPECT_EQ(window.list().cursorRow(), 2);  // the marker follows the pointer
    EXPECT_TRUE(chosen.empty());
    // Same point as before, so only the button state can account for the activation.
    script().pushMouse(40, rowY, kLeftButton);
    pass();
    EXPECT_EQ(chosen.size(), 1u);
    script().pushMouse(127, 12 + 285, kLeftButton);  // the down arrow is not a row
    pass();
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(FileListWindowTest, EveryEntryOfALongDirectoryCanBeReached) {
    fill(300);
    open(dir.path());
    EXPECT_EQ(window.scrollBar().Maximum(), 301 - 21);
    // Pages of 15 reach the last top row, 280, in 19 presses; the rest change nothing. Twenty
    // Downs then reach the last visible row, entry 280 + 20 = 300, which is s299 because ".." is
    // entry 0.
    for (int i = 0; i < 30; ++i)
        key(kScanPgDn);
    EXPECT_EQ(window.list().topItem(), 280);
    for (int i = 0; i < 20; ++i)
        key(kScanDown);
    EXPECT_EQ(window.list().CurrentItem(), 300);
    script().pushChar(kKeyEnter);
    pass();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(fs::path(chosen[0]).filename(), "s299.clm");
}

TEST_F(FileListWindowTest, ADirectoryThatCannotBeEnteredKeepsTheRows) {
    fill(1, {"gone"});
    open(dir.path());
    // Removed after the scan, so the row is still there to activate but the directory can no
    // longer be entered.
    fs::remove(dir.path() / "gone");
    key(kScanDown);  // "gone"
    script().pushChar(kKeyEnter);
    pass();
    EXPECT_EQ(failed, std::vector<std::string>{"gone"});
    EXPECT_EQ(window.rowText(1), "gone         [DIR]");
    EXPECT_EQ(window.list().cursorRow(), 0);  // refreshed from the unchanged list
}

TEST_F(FileListWindowTest, TheFileNameLineShortensALongName) {
    fill(0);
    open(dir.path());
    window.ShowFileName("no spectrum in RAM");
    const std::string longName = "/data/" + std::string(80, 'x') + "/spectrum.1r";
    // The cut falls inside the path: its start and its extension both survive.
    const std::string fitted = window.fileNameLine().FitText(longName);
    EXPECT_EQ(fitted.substr(0, 6), "/da...");
    EXPECT_EQ(fitted.substr(fitted.size() - 3), ".1r");
    window.ShowFileName(longName);
}

}  // namespace
}  // namespace qolmar
