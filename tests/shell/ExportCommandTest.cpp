// Sessions of the Export command through the real main loop: a zoomed spectrum exported under a
// typed name, the proposal from the Files List's current entry, the overwrite question answered
// with OK and with Cancel, the standards without a writer, a path over the limit, a write that
// fails, the refusals, and the new file in the list, loaded from there. What an export did is a
// message naming the files; a failure names the file and the reason, on the screen and on stderr.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "ViewSession.h"
#include "shell/Messages.h"
#include "support/ChildProcess.h"
#include "support/UxnmrFixture.h"
#include "formats/FormatRegistry.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::kZoomInButton;
using test::ViewSession;

std::string textOf(const std::string& path) {
    const auto bytes = test::readAll(path);
    return std::string(bytes.begin(), bytes.end());
}

// Screen pixels at both ends of the confirmation window's title bar (it opens at 150, 150 over
// the plot, where the message windows open too).
constexpr int kConfirmTitleX = 160, kConfirmTitleY = 142;
constexpr int kTitleEndX = 480, kTitleEndY = 145;
// The colour of that bar.
constexpr std::uint8_t kConfirmTitleColour = 12;
// Nudges while an export runs on between its windows.
constexpr int kNudges = 4;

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
        answerWindows(answer);
        script().pushChar('e');
        script().pushText(typed);
        script().pushChar(kKeyEnter);
        passUntilDry();
        whenIdle({});
    }
    // Whenever the script runs dry: a key to the message that reports the outcome; the answer,
    // once, to the confirmation window when it is up (confirmAsked tells whether it came);
    // otherwise, a few times, a nudge, so that the program goes on to the next window's loop.
    void answerWindows(std::optional<std::uint8_t> answer) {
        script().setIdleHook(
            [this, answer, answered = false, nudges = 0](HeadlessBackend& s) mutable {
                if (app->messages().showing()) {
                    s.pushChar(kKeyEsc);
                } else if (titleBar() == kConfirmTitleColour && answer && !answered) {
                    confirmAsked = true;
                    answered = true;
                    s.pushChar(*answer);
                } else if (++nudges <= kNudges) {
                    test::nudge(s);
                }
            });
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
        answerWindows(std::nullopt);
        passUntilDry();
        script().setIdleHook(nullptr);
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
    // The files the last message said an export wrote; empty unless it was that message.
    std::string written() {
        Messages& m = app->messages();
        return m.lastWindow() == &m.doneWindow() && m.lastItem() == kExportWrittenItem
                   ? m.lastSubject()
                   : "";
    }
    // The last message a Warning of item about subject, and its line on stderr.
    void expectWarning(int item, const std::string& subject, const std::string& text) {
        Messages& m = app->messages();
        EXPECT_EQ(m.lastWindow(), &m.warningWindow());
        EXPECT_EQ(m.lastItem(), item);
        EXPECT_EQ(m.lastSubject(), subject);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), "Warning: " + subject + ": " + text);
    }
    // The colour of the title bar over the plot, 0 when there is none (a trace through one
    // pixel of it is not one).
    std::uint8_t titleBar() {
        const std::uint8_t c = screen().pixel(kConfirmTitleX, kConfirmTitleY);
        return c == screen().pixel(kTitleEndX, kTitleEndY) ? c : 0;
    }

    bool confirmAsked = false;
};

TEST_F(ExportSession, TheZoomedWindowIsWrittenUnderTheTypedNameAndAppearsInTheList) {
    loadAndZoom();
    exportWith("zoomed.cal");
    const std::string out = dir.file("zoomed.cal");
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(fs::file_size(out), 512u + 2u * 512u);
    EXPECT_EQ(headerOf(out).size, 512);
    EXPECT_EQ(written(), "zoomed.cal");
    EXPECT_TRUE(reports.empty()) << reports.front();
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
    EXPECT_EQ(app->confirmWindow().firstLine(), "Replace this file?");
    EXPECT_EQ(app->confirmWindow().secondLine(), "old.cal");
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

TEST_F(ExportSession, TheProposalIsTheSpectrumsOwnNameInTheBrowsedDirectory) {
    // Directories whose full paths are far beyond the 60 characters of a typed text: one that
    // leaves room for a name within the 255 of a path, and one that fills it.
    const std::size_t room = 255 - dir.path().string().size() - 1;
    const std::string roomy(90, 'd');
    const std::string full(room - 2, 'f');  // the path 253 characters long
    fs::create_directory(dir.path() / roomy);
    fs::create_directory(dir.path() / full);
    loadAndZoom();
    // Accepted as it is, the proposal names the loaded file, and the question says so.
    exportWith("", 'c');
    EXPECT_TRUE(confirmAsked);
    EXPECT_EQ(app->confirmWindow().firstLine(), "Replace the loaded spectrum's own file?");
    EXPECT_EQ(app->confirmWindow().secondLine(), "spectrum.cal");

    // The marker on a directory changes nothing: the name is the spectrum's, where the list is.
    markEntry(roomy);
    exportAppending('l', ".v2");
    EXPECT_TRUE(fs::exists(dir.path() / "spectrum.cal.v2"));
    EXPECT_EQ(written(), "spectrum.cal.v2");
    // Entered, the list's highlighted row is "..": the proposal is the spectrum's name in it.
    choose(roomy);
    exportWith("");
    EXPECT_FALSE(confirmAsked);
    EXPECT_TRUE(fs::exists(dir.path() / roomy / "spectrum.cal"));
    EXPECT_EQ(written(), "spectrum.cal");

    // A WIN-NMR set is proposed as the base, a UXNMR one as a folder of that name.
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::WinnmrAscii);
    exportWith("");
    EXPECT_EQ(written(), "spectrum.aqs, spectrum.fqs, spectrum.1r, spectrum.1i");
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::UxnmrBinary);
    exportWith("");
    EXPECT_TRUE(fs::exists(dir.path() / roomy / "spectrum" / "1r"));
    // A typed name is the folder itself, as for qolmar-cli convert, never loose files beside it.
    exportWith("ux-binary");
    EXPECT_TRUE(fs::exists(dir.path() / roomy / "ux-binary" / "1r"));
    EXPECT_FALSE(fs::exists(dir.path() / roomy / "1r"));
    // No file of an export is hidden: a base ".x" would write ".x.aqs".
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::Winnmr);
    exportWith(".x");
    expectWarning(kHiddenOutputItem, dir.file(roomy + "/.x.aqs"),
                  "Nothing written: a file name may not begin with a dot.");
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::Calm);

    // In the directory that fills the path, a name that takes it over 255 characters is
    // refused, not cut to fit.
    choose("..");
    choose(full);
    ASSERT_EQ(app->directory().path(), dir.file(full));
    exportWith("ab.cal");
    EXPECT_EQ(lastMessage(), kPathTooLongItem);
    EXPECT_TRUE(fs::is_empty(dir.path() / full));
    finish();
}

TEST_F(ExportSession, OnlyARegularFileIsReplacedAndOnlyAFolderWrittenInto) {
    loadAndZoom();
    ASSERT_EQ(::mkfifo(dir.file("pipe.cal").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.cal");
    for (const char* name : {"pipe.cal", "folder.cal"}) {
        SCOPED_TRACE(name);
        exportWith(name, kKeyEnter);
        expectWarning(kOutputNotRegularItem, dir.file(name),
                      "Nothing written: only a regular file is ever replaced.");
    }
    EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe.cal"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder.cal"));
    // A UXNMR set is a folder: a file of its name is not replaced by one.
    const std::string plain = dir.write("plain", "a file");
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::UxnmrBinary);
    exportWith("plain");
    expectWarning(kOutputNotFolderItem, plain,
                  "Nothing written: this name is a file, not a directory.");
    EXPECT_EQ(textOf(plain), "a file");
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
    // A TopSpin name is the experiment folder itself, made when missing, as for convert.
    app->settings().exportStandard = static_cast<std::uint8_t>(FileFormat::Topspin);
    exportWith("exp");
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
    EXPECT_EQ(app->confirmWindow().secondLine(), "set.aqs");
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
        // The file as typed and the system's reason, on the screen and on stderr.
        const std::string subject = std::string("ro/old.cal: ") + std::strerror(EACCES);
        const auto outcome = test::runInChild(
            [&] {
                exportWith("ro/old.cal", kKeyEnter);
                const Messages& m = app->messages();
                const bool shown = m.lastItem() == kExportFailedItem &&
                                   m.lastWindow() == &app->messages().warningWindow() &&
                                   m.lastSubject() == subject && !reports.empty() &&
                                   reports.back() == "Warning: " + subject +
                                                         ": Export failed: the file could not "
                                                         "be written.";
                if (!shown)
                    std::cerr << m.lastSubject() << " | " << (reports.empty() ? "" : reports.back())
                              << '\n';
                return confirmAsked && shown && textOf(old) == "the old file";
            },
            {.asOrdinaryUser = true});
        EXPECT_EQ(outcome, test::ChildOutcome::Passed) << static_cast<int>(standard);
        EXPECT_EQ(textOf(old), "the old file");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "ro"), {}), 1);
    }
    fs::permissions(dir.path() / "ro", fs::perms::all);
    finish();
}

// Started on an experiment directory, "e", Enter, OK writes, for every export standard, a new
// file set named after the experiment beside its spectrum, and leaves every file of the
// experiment as it was, byte for byte.
TEST_F(ExportSession, StartedOnAnExperimentEveryStandardLeavesItsFilesAsTheyWere) {
    std::vector<std::int32_t> values(2048);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int32_t>((i * 7919) % 20000) - 10000;
    test::writeUxnmrExperiment(dir, test::int32Bytes(values),
                               {.widthHz = 5000.0, .td = 4096, .freq = 400.0},
                               {.si = 2048, .freq = 400.0, .offsetPpm = 10.0}, {}, "data/10/");
    dir.write("data/10/pdata/1/1i", test::int32Bytes(values));
    const auto experiment = [&] {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& e : fs::recursive_directory_iterator(dir.path() / "data" / "10")) {
            if (e.is_regular_file())
                files[fs::relative(e.path(), dir.path()).string()] = test::readAll(e.path());
        }
        return files;
    };
    const auto before = experiment();
    start({"data/10"});
    ASSERT_TRUE(spectrum().loaded);
    ASSERT_EQ(app->directory().path(), dir.file("data/10/pdata/1"));

    for (const FileFormat standard :
         {FileFormat::Calm, FileFormat::Pcnmr, FileFormat::Disnmr, FileFormat::Winnmr,
          FileFormat::UxnmrBinary, FileFormat::UxnmrAscii, FileFormat::WinnmrAscii}) {
        const std::string what(formatName(standard));
        app->settings().exportStandard = static_cast<std::uint8_t>(standard);
        // OK (Enter) to whatever comes: the question, when the set exists, and the message.
        script().setIdleHook(
            [this, nudges = 0, asked = false, noted = false](HeadlessBackend& s) mutable {
                if (app->messages().showing() && !noted) {
                    noted = true;
                    s.pushChar(kKeyEnter);
                } else if (titleBar() == kConfirmTitleColour && !asked && !noted) {
                    asked = true;
                    s.pushChar(kKeyEnter);
                } else if (!noted && ++nudges <= kNudges) {
                    test::nudge(s);
                }
            });
        script().pushChar('e');
        script().pushChar(kKeyEnter);
        passUntilDry();
        script().setIdleHook(nullptr);
        EXPECT_NE(titleBar(), kConfirmTitleColour) << what << ": a window is still on the screen";
        EXPECT_EQ(written().rfind("data-10-1", 0), 0u) << what << ": " << written();
        for (const auto& [name, bytes] : before) {
            EXPECT_EQ(test::readAll(dir.file(name)), bytes) << what << ": " << name;
        }
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            EXPECT_NE(e.path().filename().string().front(), '.') << what << ": " << e.path();
    }
    EXPECT_TRUE(fs::exists(dir.path() / "data/10/pdata/1/data-10-1.cal"));
    EXPECT_TRUE(fs::exists(dir.path() / "data/10/pdata/1/data-10-1/1r"));
    EXPECT_TRUE(fs::exists(dir.path() / "data/10/pdata/1/data-10-1.aqs"));
    finish();
}

}  // namespace
}  // namespace qolmar
