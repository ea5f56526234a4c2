// Sessions of the "System Configuration" window and of the settings file: the rows stepping and
// wrapping, "Save" applying the values, "Cancel" putting them back, "Save To File" writing the
// file (and saying so when it cannot), "Restore" reading it; and the settings file read at
// start-up, whatever its bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ViewSession.h"
#include "shell/Messages.h"
#include "support/HangGuard.h"
#include "support/SettingsFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::click;
using test::kSpectrumRow;
using test::Point;
using test::readAll;
using test::sameScreen;
using test::ScopedVariable;
using test::settingsBytes;
using test::SettingsRecord;
using test::ViewSession;

// The rows of the window (absolute centres of their value boxes) and its buttons.
constexpr Point kRows[] = {{250, 118}, {250, 140}, {250, 162}, {250, 184},
                           {450, 118}, {450, 140}, {450, 162}, {450, 184}};
constexpr Point kSaveButton{215, 209};
constexpr Point kRestoreButton{405, 209};

class Configuration : public ViewSession {
  protected:
    // Opens the window with "c", runs the steps inside it, one each time its loop waits for
    // input, and passes the main loop until all is done. (A nudge first, so that the steps begin
    // once the window's loop polls, not while the main loop still reads its keys.)
    void inWindow(std::vector<std::function<void(HeadlessBackend&)>> steps) {
        steps.insert(steps.begin(), test::nudge);
        whenIdle(std::move(steps));
        script().pushChar('c');
        passUntilDry();
        whenIdle({});
    }
    static std::function<void(HeadlessBackend&)> clickOn(Point p) {
        return [p](HeadlessBackend& s) { click(s, p); };
    }
    // A key, and a nudge behind it so that the next step waits until the key was taken.
    static std::function<void(HeadlessBackend&)> key(std::uint8_t k) {
        return [k](HeadlessBackend& s) {
            s.pushChar(k);
            test::nudge(s);
        };
    }
    bool windowOpen() {
        // The green title bar of "System Configuration".
        return screen().pixel(152, 90) == 2;
    }
    Settings& settings() { return app->settings(); }
    const Messages& messages() { return app->messages(); }
};

TEST_F(Configuration, EachRowStepsItsValueAndWrapsPastItsEnds) {
    // The left button steps a row forward, the right one back.
    start();
    struct Case {
        const char* row;
        int index;
        std::uint8_t button;
        std::function<void()> from;
        std::function<int()> value;
        int expected;
    };
    SettingsFile& file = app->settingsFile();
    const auto sortOrder = [&](SortOrder order) {
        return [&file, this, order] {
            file.SetSortOrder(order);
            app->directory().SetSortOrder(order);
        };
    };
    const auto sortOrderNow = [&] { return static_cast<int>(app->directory().sortOrder()); };
    const Case cases[] = {
        {"Spectra Color 15", 0, kLeftButton, [&] { spectrum().spectrumColor = 15; },
         [&] { return spectrum().spectrumColor; }, 0},
        {"Spectra Color 0, back", 0, kRightButton, [&] { spectrum().spectrumColor = 0; },
         [&] { return spectrum().spectrumColor; }, 15},
        {"Cursor Color 0", 1, kLeftButton, [&] { settings().cursorColor = 0; },
         [&] { return settings().cursorColor; }, 1},
        {"Mark Color 14", 3, kLeftButton, [&] { settings().markColor = 14; },
         [&] { return settings().markColor; }, 15},
        {"Mark Color 14, back", 3, kRightButton, [&] { settings().markColor = 14; },
         [&] { return settings().markColor; }, 13},
        {"Mouse Delay 500", 4, kLeftButton, [&] { settings().mouseDelay = 500; },
         [&] { return settings().mouseDelay; }, 0},
        {"Beep Delay 490", 5, kLeftButton, [&] { settings().beepDelay = 490; },
         [&] { return settings().beepDelay; }, 500},
        {"Beep Delay 0, back", 5, kRightButton, [&] { settings().beepDelay = 0; },
         [&] { return settings().beepDelay; }, 500},
        {"Sort Order Unsorted, back", 6, kRightButton, sortOrder(SortOrder::Unsorted), sortOrderNow,
         static_cast<int>(SortOrder::Extension)},
        {"Sort Order Extension", 6, kLeftButton, sortOrder(SortOrder::Extension), sortOrderNow,
         static_cast<int>(SortOrder::Unsorted)},
        {"Export Standard 1, back", 7, kRightButton, [&] { settings().exportStandard = 1; },
         [&] { return settings().exportStandard; }, 10},
        {"Export Standard 8", 7, kLeftButton, [&] { settings().exportStandard = 8; },
         [&] { return settings().exportStandard; }, 9},
        {"Export Standard 10", 7, kLeftButton, [&] { settings().exportStandard = 10; },
         [&] { return settings().exportStandard; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        c.from();
        const Point at = kRows[c.index];
        inWindow({[at, button = c.button](HeadlessBackend& s) {
                      s.pushMouse(at.x, at.y, button);
                      s.pushMouse(at.x, at.y, 0);
                  },
                  key(kKeyEnter)});
        EXPECT_EQ(c.value(), c.expected);
    }
    // The sort order's name follows its code.
    EXPECT_EQ(file.sortOrder(), SortOrder::Unsorted);
    EXPECT_EQ(std::string(app->directory().sortOrderText()), "Unsorted");
    EXPECT_EQ(file.Snapshot()[8], 8);  // "Unsorted": 8 characters
    finish();
}

TEST_F(Configuration, HoldingTheButtonOnARowStepsItAtTheMouseDelayPace) {
    start();
    settings().beepDelay = 0;
    const Point row = kRows[5];  // "Beep Delay"
    std::uint64_t held = 0;
    inWindow({[&](HeadlessBackend& s) {
                  // Pressed, then four polls more with the button still down, then released.
                  held = s.milliseconds();
                  for (int i = 0; i < 5; ++i)
                      s.pushMouse(row.x, row.y, kLeftButton);
                  s.pushMouse(row.x, row.y, 0);
              },
              [&](HeadlessBackend& s) {
                  held = s.milliseconds() - held;
                  s.pushChar(kKeyEnter);
              }});
    EXPECT_EQ(settings().beepDelay, 50);
    EXPECT_GE(held, 5u * settings().mouseDelay);
    finish();
}

TEST_F(Configuration, CancelPutsBackAllEightRowsAndTheScreen) {
    start();
    const Bytes before = app->settingsFile().Snapshot();
    const Framebuffer screenBefore = screen();
    std::vector<std::function<void(HeadlessBackend&)>> steps;
    for (const Point row : kRows) {
        steps.push_back(clickOn(row));
        steps.push_back(clickOn(row));
    }
    bool stepped = false;
    steps.push_back([&](HeadlessBackend& s) {
        stepped = app->settingsFile().Snapshot() != before &&
                  app->directory().sortOrder() == SortOrder::Unsorted;
        s.pushChar(kKeyEsc);
    });
    inWindow(steps);
    EXPECT_TRUE(stepped);
    EXPECT_EQ(app->settingsFile().Snapshot(), before);
    EXPECT_EQ(app->directory().sortOrder(), SortOrder::Name);
    pointerBack();  // the cursor line where it was
    EXPECT_TRUE(sameScreen(screen(), screenBefore));
    finish();
}

TEST_F(Configuration, SaveRedrawsInTheNewColoursAndRescansInTheNewOrder) {
    writeSpectrum();
    fs::copy_file(dir.file("spectrum.cal"), dir.file("b.cal"));
    fs::copy_file(dir.file("spectrum.cal"), dir.file("a.zz"));
    start();
    clickAt(kSpectrumRow);  // "a.zz", first by name
    ASSERT_TRUE(spectrum().loaded);
    pointerBack();
    ASSERT_GT(inPlot(3), 100);
    // Spectra Color Cyan -> Red, Sort Order Name -> Extension.
    inWindow({clickOn(kRows[0]), clickOn(kRows[6]), clickOn(kSaveButton)});
    EXPECT_EQ(spectrum().spectrumColor, 4);
    EXPECT_EQ(inPlot(3), 0);
    EXPECT_GT(inPlot(4), 100);
    EXPECT_EQ(app->fileList().rowText(1).rfind("b", 0), 0u) << app->fileList().rowText(1);
    EXPECT_EQ(app->fileList().rowText(3).rfind("a", 0), 0u) << app->fileList().rowText(3);
    finish();
}

TEST_F(Configuration, SaveToFileWritesTheSettingsAndClosesWithoutRedrawing) {
    // The folder of the user's file does not exist yet.
    const std::string target = settingsDir.file("new/qolmar/qolmar.sta");
    const ScopedVariable at("QOLMAR_SETTINGS", target);
    startWith();
    const std::string path = app->directory().path();
    inWindow({key('F')});
    // The built-in settings and the browsed directory: the worked example of 26 bytes with the
    // host's path in place of a 7-character one.
    EXPECT_EQ(readAll(target), settingsBytes({.directory = path}));
    EXPECT_EQ(readAll(target).size(), 19 + path.size());
    EXPECT_FALSE(windowOpen());
    // It says what it wrote, and that is no failure.
    EXPECT_EQ(messages().lastWindow(), &app->messages().doneWindow());
    EXPECT_EQ(messages().lastItem(), kSettingsWrittenItem);
    EXPECT_EQ(messages().lastSubject(), target);
    EXPECT_TRUE(reports.empty());

    // A changed colour is written and stays in force, but the trace keeps its colour until the
    // next redraw.
    inWindow({clickOn(kRows[0]), key('f')});
    EXPECT_EQ(spectrum().spectrumColor, 4);
    EXPECT_EQ(readAll(target)[0], 4);
    EXPECT_GT(inPlot(3), 100);
    EXPECT_EQ(inPlot(4), 0);
    // Only the file is in the folder: the temporary it was written through has gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(target).parent_path()), {}), 1);
    finish();
}

TEST_F(Configuration, SaveToFileSaysSoWhenTheFileCannotBeWritten) {
    // Where the folder should be stands a plain file: nothing can be written there, even as root.
    settingsDir.write("plain", "x");
    const ScopedVariable at("QOLMAR_SETTINGS", settingsDir.file("plain/qolmar.sta"));
    start();
    const Framebuffer before = screen();
    inWindow({key('F')});
    EXPECT_EQ(messages().lastWindow(), &app->messages().ioErrorWindow());
    EXPECT_EQ(messages().lastItem(), kCannotReadItem);
    EXPECT_EQ(messages().lastSubject(), settingsDir.file("plain/qolmar.sta"));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(windowOpen());
    EXPECT_TRUE(sameScreen(screen(), before));
    finish();
}

TEST_F(Configuration, RestoreTakesTheFileAndGoesBackToItsDirectory) {
    startWith();
    fs::create_directory(dir.path() / "saved");
    SettingsRecord r;
    r.spectrumColor = 12;
    r.sortOrderName = "Extension";
    r.sortOrderCode = 2;
    r.axisUnit = kAxisHz;
    r.directory = (dir.path() / "saved").string();
    settingsDir.write("qolmar.sta", settingsBytes(r));
    inWindow({clickOn(kRestoreButton)});
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(spectrum().spectrumColor, 12);
    EXPECT_EQ(settings().axisUnit, kAxisHz);
    EXPECT_EQ(app->directory().sortOrder(), SortOrder::Extension);
    EXPECT_EQ(fs::path(app->directory().path()), dir.path() / "saved");
    EXPECT_EQ(app->fileList().rowText(0).rfind("..", 0), 0u);
    EXPECT_GT(inPlot(12), 100);
    finish();
}

TEST_F(Configuration, RestoreOfAFileItRefusesSaysSoAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> make;
        bool message;
    };
    const Case cases[] = {
        {"no file", [] {}, false},
        {"a colour out of range",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.spectrumColor = 16})); }, true},
        {"cut short",
         [&] {
             settingsDir.write("qolmar.sta", Bytes{3, 5, 2});
         },
         true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const Bytes before = app->settingsFile().Serialise();
        const std::string path = app->directory().path();
        bool stillOpen = false;
        inWindow({key('R'), [&](HeadlessBackend& s) {
                      stillOpen = windowOpen();
                      s.pushChar(kKeyEsc);
                  }});
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(app->settingsFile().Serialise(), before);
        EXPECT_EQ(app->directory().path(), path);
        EXPECT_EQ(messages().lastWindow() == &app->messages().ioErrorWindow(), c.message);
    }
    finish();
}

// Start-up.

class StartUpSettings : public Configuration {
  protected:
    // The settings in force as the file would hold them.
    Bytes inForce() {
        app->settingsFile().directory = app->directory().path();
        return app->settingsFile().Serialise();
    }
    std::string startPath() { return fs::canonical(dir.path()).string(); }
};

TEST_F(StartUpSettings, AFileOfAnyOtherBytesLeavesTheBuiltInSettingsAndSaysSoOnce) {
    const std::string elsewhere = dir.path().string();
    const auto good = [&] { return settingsBytes({.directory = elsewhere}); };
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"empty", [&] { settingsDir.write("qolmar.sta", Bytes{}); }},
        {"one byte", [&] { settingsDir.write("qolmar.sta", Bytes{3}); }},
        {"a sort order name past the end",
         [&] {
             Bytes b = good();
             b[8] = 250;
             settingsDir.write("qolmar.sta", b);
         }},
        {"a directory past the end",
         [&] {
             Bytes b = good();
             b.erase(b.end() - 2, b.end());
             settingsDir.write("qolmar.sta", b);
         }},
        {"a sort order name over its field",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.sortOrderName = "Extensions"})); }},
        {"a spectrum colour of 16",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.spectrumColor = 16})); }},
        {"a mark colour of 200",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.markColor = 200})); }},
        {"a mouse delay of 60000",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.mouseDelay = 60000})); }},
        {"an export standard of 11",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.exportStandard = 11})); }},
        {"a sort order code of 3",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.sortOrderCode = 3})); }},
        {"an axis row of 349",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.axisRow = 349})); }},
        {"an axis unit of 2",
         [&] { settingsDir.write("qolmar.sta", settingsBytes({.axisUnit = 2})); }},
        {"10 MB",
         [&] {
             Bytes b = good();
             b.resize(10u << 20, 0);
             settingsDir.write("qolmar.sta", b);
         }},
        {"a directory in its place",
         [&] { fs::create_directory(settingsDir.path() / "qolmar.sta"); }},
        // Files of other types are never opened, so none of them can block start-up.
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(settingsFile().c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", settingsFile()); }},
        {"a link to /dev/null", [&] { fs::create_symlink("/dev/null", settingsFile()); }},
        {"a link that leads nowhere",
         [&] { fs::create_symlink(settingsDir.file("gone.sta"), settingsFile()); }},
        {"a loop of links",
         [&] {
             fs::create_symlink(settingsDir.file("other.sta"), settingsFile());
             fs::create_symlink(settingsFile(), settingsDir.file("other.sta"));
         }},
    };
    const test::HangGuard guard("start-up over a settings file that is no regular file");
    // The settings in force with no file at all.
    start();
    const Bytes builtIn = inForce();
    const Framebuffer plain = screen();
    finish();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(settingsDir.path() / "qolmar.sta");
        fs::remove(settingsDir.path() / "other.sta");
        c.make();
        notices.clear();
        start();
        EXPECT_EQ(inForce(), builtIn);
        EXPECT_TRUE(sameScreen(screen(), plain));
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(settingsFile()), std::string::npos) << notices[0];
        finish();
    }
}

TEST_F(StartUpSettings, TheFileIsPutInForceAndTheListGoesToItsDirectory) {
    fs::create_directory(dir.path() / "saved");
    writeSpectrum();
    fs::copy_file(dir.file("spectrum.cal"), dir.file("saved/s.cal"));
    const std::string saved = fs::canonical(dir.path() / "saved").string();
    SettingsRecord r{.spectrumColor = 1,
                     .cursorColor = 2,
                     .scaleColor = 4,
                     .markColor = 6,
                     .mouseDelay = 10,
                     .beepDelay = 0,
                     .sortOrderName = "Unsorted",
                     .exportStandard = 7,
                     .sortOrderCode = 0,
                     .axisRow = 300,
                     .axisUnit = kAxisHz,
                     .directory = saved};
    settingsDir.write("qolmar.sta", settingsBytes(r));
    start();
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(inForce(), settingsBytes(r));
    EXPECT_EQ(app->directory().path(), saved);
    EXPECT_EQ(app->fileList().rowText(1).rfind("s ", 0), 0u);
    // The spectrum there is drawn in the file's colours, its axis on the file's row.
    clickAt(kSpectrumRow);
    ASSERT_TRUE(spectrum().loaded);
    EXPECT_GT(inPlot(1), 100);
    EXPECT_EQ(inPlot(3), 0);
    EXPECT_EQ(screen().pixel(kPlotLeft + 10, 300), 4);
    finish();
}

TEST_F(StartUpSettings, ASavedDirectoryThatIsGoneShowsTheErrorAndTheListStays) {
    settingsDir.write("qolmar.sta",
                      settingsBytes({.spectrumColor = 12, .directory = startPath() + "/gone"}));
    start();
    EXPECT_EQ(spectrum().spectrumColor, 12);  // the rest of the file is taken
    EXPECT_EQ(messages().lastWindow(), &app->messages().ioErrorWindow());
    EXPECT_EQ(messages().lastItem(), kCannotReadItem);
    EXPECT_EQ(messages().lastSubject(), startPath() + "/gone");
    // Said on stderr as well, whatever the window showed.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(startPath() + "/gone"), std::string::npos) << reports[0];
    EXPECT_EQ(app->directory().path(), startPath());
    EXPECT_TRUE(notices.empty());
    finish();
}

TEST_F(StartUpSettings, AFileOnTheCommandLineKeepsTheListInTheCurrentDirectory) {
    fs::create_directory(dir.path() / "saved");
    writeSpectrum();
    fs::copy_file(dir.file("spectrum.cal"), dir.file("b.cal"));
    fs::copy_file(dir.file("spectrum.cal"), dir.file("a.zz"));
    settingsDir.write("qolmar.sta", settingsBytes({.spectrumColor = 12,
                                                   .sortOrderName = "Extension",
                                                   .sortOrderCode = 2,
                                                   .directory = (dir.path() / "saved").string()}));
    start({"spectrum.cal"});
    EXPECT_EQ(fs::path(app->directory().path()), fs::canonical(dir.path()));
    EXPECT_TRUE(spectrum().loaded);
    EXPECT_GT(inPlot(12), 100);
    // The sort order of the file holds all the same: "..", "saved", b.cal, spectrum.cal, a.zz.
    EXPECT_EQ(app->fileList().rowText(2).rfind("b", 0), 0u) << app->fileList().rowText(2);
    EXPECT_EQ(app->fileList().rowText(4).rfind("a", 0), 0u) << app->fileList().rowText(4);
    // Later Restores go back to the saved directory.
    inWindow({clickOn(kRestoreButton)});
    EXPECT_EQ(fs::path(app->directory().path()), fs::canonical(dir.path() / "saved"));
    finish();
}

TEST_F(StartUpSettings, WithoutAUserFileTheProgramDirectorysFileIsTheSitesDefault) {
    test::TempDir program;
    fs::copy_file(fs::path(QOLMAR_PROGRAM_DIR) / "qolmar.hlp", program.path() / "qolmar.hlp");
    program.write("qolmar.sta", settingsBytes({.cursorColor = 9, .directory = startPath()}));
    start({}, program.path().string() + "/");
    EXPECT_EQ(settings().cursorColor, 9);
    EXPECT_TRUE(notices.empty());
    // Save To File writes the user's file, never the site's.
    inWindow({clickOn(kRows[1]), key('F')});
    EXPECT_EQ(readAll(settingsFile())[1], 10);
    EXPECT_EQ(readAll(program.file("qolmar.sta"))[1], 9);
    // From now on the user's file is read.
    finish();
    start({}, program.path().string() + "/");
    EXPECT_EQ(settings().cursorColor, 10);
    finish();
}

}  // namespace
}  // namespace qolmar
