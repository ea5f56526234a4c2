// Sessions of the Export command through the real main loop: a zoomed spectrum exported under a
// typed name, the proposal from the Files List's current entry, the overwrite question answered
// with OK and with Cancel, the standards without a writer, a path over the limit, a write that
// fails, and the new file in the list, loaded from there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "ViewSession.h"
#include "shell/Messages.h"
#include "support/ChildProcess.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::kZoomInButton;
using test::ViewSession;

std::string textOf(const std::string& path) {
    const auto bytes = test::readAll(path);
    return std::string(bytes.begin(), bytes.end());
}

// A screen pixel of the confirmation window's title bar (it opens at 150, 150 over the plot).
constexpr int kConfirmTitleX = 160, kConfirmTitleY = 142;
// The colour of that bar.
constexpr std::uint8_t kConfirmTitleColour = 12;

class ExportSession : public ViewSession {
  protected:
    // Loads spectrum.cal (1024 samples) with the list's marker on its row and zooms in once:
    // words 256 .. 767 shown.
    void loadAndZoom() {
        writeSpectrum();
        start();
        choose("spectrum.cal");
        ASSERT_TRUE(spectrum().loaded);
        pointerBack();
        clickAt(kZoomInButton);
        ASSERT_EQ(window(), (test::Window{256, 767}));
    }
    // Export: typed is what the dialog gets (a first printable key replaces the proposal; at
    // most 14 keys, which the keyboard buffer holds with Enter), then Enter; answer, when
    // given, is pushed once the confirmation window is up, and confirmAsked tells whether it
    // came.
    void exportWith(const std::string& typed, std::optional<std::uint8_t> answer = std::nullopt) {
        confirmAsked = false;
        if (answer) {
            // The script first runs dry as the dialog closes: a nudge lets the program go on
            // to the window's loop.
            whenIdle({[](HeadlessBackend& s) { test::nudge(s); },
                      [this, answer](HeadlessBackend& s) {
                          confirmAsked =
                              screen().pixel(kConfirmTitleX, kConfirmTitleY) == kConfirmTitleColour;
                          s.pushChar(*answer);
                      }});
        }
        script().pushChar('e');
        script().pushText(typed);
        script().pushChar(kKeyEnter);
        passUntilDry();
        script().setIdleHook(nullptr);
    }
    // Export with the proposal extended at its end: End with Backspace first (a printable key
    // first would replace the proposal), then the proposal's last letter again and added. The
    // main loop takes "e" on a pass of its own, not with End.
    void exportAppending(char last, const std::string& added) {
        script().pushChar('e');
        test::nudge(script());
        test::nudge(script());
        script().pushExtended(kScanEnd);
        script().pushChar(kKeyBackspace);
        script().pushChar(static_cast<std::uint8_t>(last));
        script().pushText(added);
        script().pushChar(kKeyEnter);
        passUntilDry();
    }
    // The Files List's marker moved onto the entry named name.
    void markEntry(const std::string& name) {
        int row = -1;
        for (int i = 0; i < app->directory().entryCount(); ++i) {
            if (app->directory().entry(i).name == name)
                row = i;
        }
        ASSERT_GE(row, 0) << name;
        const int from = app->fileList().list().CurrentItem();
        for (int i = 0; i < std::abs(row - from); ++i) {
            script().pushExtended(row > from ? kScanDown : kScanUp);
            test::nudge(script());
            test::nudge(script());
        }
        passUntilDry();
        ASSERT_EQ(app->fileList().list().CurrentItem(), row);
    }
    bool listed(const std::string& name) {
        for (int i = 0; i < app->directory().entryCount(); ++i) {
            if (app->directory().entry(i).name == name)
                return true;
        }
        return false;
    }
    SpectrumHeader headerOf(const std::string& path) {
        const auto bytes = test::readAll(path);
        SpectrumHeader h = SpectrumHeader::zero();
        SpectrumHeader::read(ByteView(bytes.data(), bytes.size()), h);
        return h;
    }
    int lastMessage() { return app->messages().lastItem(); }

    bool confirmAsked = false;
};

TEST_F(ExportSession, TheZoomedWindowIsWrittenUnderTheTypedNameAndAppearsInTheList) {
    loadAndZoom();
    exportWith("zoomed.cal");
    const std::string out = dir.file("zoomed.cal");
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(fs::file_size(out), 512u + 2u * 512u);
    EXPECT_EQ(headerOf(out).size, 512);
    EXPECT_EQ(app->messages().lastWindow(), nullptr);
    // Rescanned: the new file is a row of the list, the marker back on the first row.
    EXPECT_TRUE(listed("zoomed.cal"));
    EXPECT_EQ(app->fileList().list().CurrentItem(), 0);
    // The spectrum and its window are as they were.
    EXPECT_EQ(window(), (test::Window{256, 767}));

    // Chosen in the list, it loads: the window of the old one, the line where it was.
    const double left = spectrum().windowInfo()->leftHz;
    choose("zoomed.cal");
    ASSERT_TRUE(spectrum().loaded);
    EXPECT_EQ(spectrum().fileName, out);
    EXPECT_EQ(spectrum().header.size, 512);
    EXPECT_NEAR(spectrum().windowInfo()->leftHz, left, 4.0);
    EXPECT_EQ(spectrum().sample(0), 20000 / 1);  // word 256, the top of the line
    finish();
}

TEST_F(ExportSession, AnExistingFileIsReplacedOnlyAfterOk) {
    loadAndZoom();
    const std::string old = dir.write("old.cal", "the old file");
    // Cancel ("c"): nothing is written, nothing is rescanned.
    exportWith("old.cal", 'c');
    EXPECT_TRUE(confirmAsked);
    EXPECT_EQ(textOf(old), "the old file");
    EXPECT_EQ(app->messages().lastWindow(), nullptr);
    // OK (Enter): replaced.
    exportWith("old.cal", kKeyEnter);
    EXPECT_TRUE(confirmAsked);
    EXPECT_EQ(headerOf(old).size, 512);
    EXPECT_EQ(fs::file_size(old), 512u + 2u * 512u);
    // No temporary is left behind.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    finish();
}

TEST_F(ExportSession, TheProposalIsTheCurrentEntrysFullNameAndIsNeverCut) {
    // Directories whose full paths are far beyond the 60 characters of a typed text: one that
    // leaves room for a name within the 255 of a path, and one that fills it.
    const std::size_t room = 255 - dir.path().string().size() - 1;
    const std::string roomy(90, 'd');
    const std::string full(room - 2, 'f');  // the path 253 characters long
    fs::create_directory(dir.path() / roomy);
    fs::create_directory(dir.path() / full);
    loadAndZoom();
    // Accepted as it is, the proposal names the loaded file: the question comes, Cancel.
    exportWith("", 'c');
    EXPECT_TRUE(confirmAsked);

    // The marker on a directory: its full path, extended, names a file inside it.
    markEntry(roomy);
    exportAppending('d', "/in.cal");
    EXPECT_TRUE(fs::exists(dir.path() / roomy / "in.cal"));
    EXPECT_EQ(app->messages().lastWindow(), nullptr);

    // In the directory that fills the path, a name that takes it over 255 characters is
    // refused, not cut to fit.
    choose(full);
    ASSERT_EQ(app->directory().path(), dir.file(full));
    exportWith("ab.cal");
    EXPECT_EQ(lastMessage(), kPathTooLongItem);
    EXPECT_TRUE(fs::is_empty(dir.path() / full));
    finish();
}

TEST_F(ExportSession, AnEntryNameLongerThanAPathIsNotProposedCut) {
    // In a directory 200 characters deep, a file whose name takes its path past 255: cut to
    // fit the dialog, the proposal would name another file there. The directory is proposed.
    const std::string deep(200 - dir.path().string().size() - 1, 'p');
    fs::create_directory(dir.path() / deep);
    writeSpectrum();
    const std::string longName = std::string(56, 's') + ".cal";
    fs::copy_file(dir.path() / "spectrum.cal", dir.path() / deep / longName);
    start();
    choose("spectrum.cal");
    choose(deep);
    markEntry(longName);
    exportWith("");
    EXPECT_EQ(lastMessage(), kExportFailedItem);  // the directory itself cannot be written
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / deep), {}), 1);
    finish();
}

TEST_F(ExportSession, StandardsWithoutAWriterAreRefusedBeforeTheDialog) {
    loadAndZoom();
    for (const std::uint8_t standard : {std::uint8_t{0}, std::uint8_t{2}}) {
        app->settings().exportStandard = standard;
        script().pushChar('e');
        passUntilDry();
        EXPECT_EQ(lastMessage(), kNoExportWriterItem) << int{standard};
        EXPECT_EQ(app->messages().lastWindow(), &app->messages().warningWindow());
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << int{standard};
    }
    finish();
}

// The standards of today's software: a JCAMP-DX file under the typed name, a TopSpin experiment
// in the directory of the typed name.
TEST_F(ExportSession, TodaysStandardsAreWrittenToo) {
    loadAndZoom();
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::Jcamp);
    exportWith("today.jdx");
    EXPECT_EQ(textOf(dir.file("today.jdx")).rfind("##TITLE= ", 0), 0u);
    fs::create_directory(dir.path() / "exp");
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::Topspin);
    exportWith("exp/x");
    EXPECT_TRUE(fs::exists(dir.path() / "exp" / "acqus"));
    EXPECT_TRUE(fs::exists(dir.path() / "exp" / "pdata" / "1" / "1r"));
    finish();
}

TEST_F(ExportSession, AnotherFileOfTheSetIsReplacedOnlyAfterOk) {
    // WIN-NMR: the typed base names no file, but BASE.aqs exists.
    loadAndZoom();
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::Winnmr);
    const std::string old = dir.write("set.aqs", "old parameters");
    exportWith("set", 'c');
    EXPECT_TRUE(confirmAsked);
    EXPECT_EQ(textOf(old), "old parameters");
    EXPECT_FALSE(fs::exists(dir.path() / "set.1r"));
    exportWith("set", kKeyEnter);
    EXPECT_TRUE(confirmAsked);
    EXPECT_NE(textOf(old), "old parameters");
    EXPECT_TRUE(fs::exists(dir.path() / "set.1r"));
    EXPECT_TRUE(listed("set.FT"));
    finish();
}

TEST_F(ExportSession, AWriteIntoAReadOnlyDirectoryShowsTheMessageAndKeepsTheOldFile) {
    fs::create_directory(dir.path() / "ro");
    const std::string old = dir.write("ro/old.cal", "the old file");
    loadAndZoom();
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(dir.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
    for (const FileFormat standard : {FileFormat::Calm, FileFormat::Pcnmr}) {
        app->settings().exportStandard = static_cast<std::uint8_t>(standard);
        // The superuser may write anywhere: the session goes on as an ordinary user.
        const auto outcome = test::runInChild(
            [&] {
                exportWith("ro/old.cal", kKeyEnter);
                return confirmAsked && lastMessage() == kExportFailedItem &&
                       app->messages().lastWindow() == &app->messages().warningWindow() &&
                       textOf(old) == "the old file";
            },
            {.asOrdinaryUser = true});
        EXPECT_EQ(outcome, test::ChildOutcome::Passed) << static_cast<int>(standard);
        EXPECT_EQ(textOf(old), "the old file");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "ro"), {}), 1);
    }
    fs::permissions(dir.path() / "ro", fs::perms::all);
    finish();
}

}  // namespace
}  // namespace qolmar
