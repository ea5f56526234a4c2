// Loading a spectrum: choosing it in the Files List, naming it on the command line, what a failed
// load shows, the limits a loaded spectrum's parameters are brought within, and the main screen
// with a spectrum of each family loaded (golden images).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "FamilySpectra.h"
#include "GoldenImage.h"
#include "SessionFixture.h"
#include "spectrum/SpectrumHeader.h"
#include "support/ChildProcess.h"
#include "support/HangGuard.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::SessionTest;

// The plot rectangle holds curve pixels in the spectrum colour.
int curvePixels(const Framebuffer& screen, std::uint8_t colour) {
    int n = 0;
    for (int y = kPlotTop; y < kPlotBottom; ++y) {
        for (int x = kPlotLeft; x < kPlotRight; ++x)
            n += screen.pixel(x, y) == colour ? 1 : 0;
    }
    return n;
}

void writeCalm(const test::TempDir& dir, const std::string& name, SpectrumHeader h) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::max(h.size, 0)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i * 37) % 2000);
    dir.write(name, test::calmFile({.size = h.size,
                                    .specFreq = h.specFreq,
                                    .widthHz = h.widthHz,
                                    .offsetHz = h.offsetHz,
                                    .hzPerPoint = h.hzPerPoint},
                                   samples));
}

class Loading : public SessionTest {};

TEST_F(Loading, ChoosingASpectrumLoadsAndDrawsItAndLeavesTheList) {
    writeCalm(dir, "a.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    writeCalm(dir, "b.clm", {1, 1, 500, 400.0, 499.0, 0.0, 1.0});
    start();
    EXPECT_EQ(app->fileList().rowText(2), "b        clm  CALM");
    choose("b.clm");
    const Spectrum& s = app->spectrum();
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.header.size, 500);
    EXPECT_EQ(s.fileName, (dir.path() / "b.clm").string());
    EXPECT_GT(curvePixels(screen(), s.spectrumColor), 400);
    EXPECT_EQ(app->fileList().list().cursorRow(), 2);  // no rebuild, the marker stays
    EXPECT_EQ(app->fileList().rowText(2), "b        clm  CALM");
    EXPECT_EQ(app->messages().lastWindow(), nullptr);
    test::quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

TEST_F(Loading, AJcampFileIsListedWithItsTagAndOpens) {
    std::string data = "##XYDATA=(X++(Y..Y))\n";
    for (int line = 0; line < 100; ++line) {
        data += std::to_string(1000 - 10 * line);
        for (int k = 0; k < 10; ++k)
            data += " " + std::to_string(((line * 10 + k) * 37) % 2000);
        data += "\n";
    }
    dir.write("s.JDX",
              "##TITLE= s\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n"
              "##.OBSERVE FREQUENCY= 400\n##XUNITS= HZ\n##FIRSTX= 1000\n##LASTX= 0.01\n" +
                  data + "##END=\n");
    dir.write("notes.jdx", "##TITLE= not a spectrum file\n");
    start();
    EXPECT_EQ(app->fileList().rowText(1), "s        jdx  JCAMP");
    EXPECT_EQ(app->directory().entryCount(), 2);  // "..", and the spectrum only
    choose("s.JDX");
    const Spectrum& s = app->spectrum();
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.sourceFormat, FileFormat::Jcamp);
    EXPECT_EQ(s.header.size, 1000);
    EXPECT_GT(curvePixels(screen(), s.spectrumColor), 400);
    EXPECT_EQ(app->messages().lastWindow(), nullptr);
    test::quitKeys(script());
    EXPECT_EQ(runToEnd(), 0);
}

// What the screen shows of a loaded spectrum and its view: the plot with its trace, axis and
// mark line, the status line, the parameter boxes and the file-name line.
std::vector<std::uint8_t> spectrumOnScreen(const Application& app, const Framebuffer& screen) {
    std::vector<std::uint8_t> out = test::pixelsOf(screen, 138, 0, 502, 350);
    const ValueField& line = const_cast<Application&>(app).fileList().fileNameLine();
    const auto name = test::pixelsOf(screen, line.AbsoluteX(), line.AbsoluteY(), line.w, line.h);
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

// A load that fails costs nothing: the spectrum shown before stays loaded, shown and usable, with
// its zoom and its pending first mark; only the message says what went wrong.
TEST_F(Loading, AFailedLoadLeavesTheShownSpectrumAsItWas) {
    writeCalm(dir, "good.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    writeCalm(dir, "gone.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    writeCalm(dir, "huge.clm", {1, 1, 60000, 400.0, 59999.0, 0.0, 1.0});
    writeCalm(dir, "spoilt.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    writeCalm(dir, "pipe.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    start({"good.clm"});
    // The list was scanned; now the files change under it.
    fs::remove(dir.path() / "gone.clm");
    writeCalm(dir, "spoilt.clm", {1, 1, 1000, 400.0, 5.0, 0.0, 1.0});  // width no longer fits
    fs::remove(dir.path() / "pipe.clm");
    ASSERT_EQ(mkfifo((dir.path() / "pipe.clm").c_str(), 0600), 0);

    // Zoomed in, and a first mark set at column 400 as a click on the plot sets it.
    PlotView& view = app->view();
    view.ZoomIn();
    view.markerColumn = 400;
    view.ToggleMarkLine();
    view.markState = MarkState::AwaitingSecondMark;
    view.UpdateStatusValues();  // the read-out with the distance from the mark, as shown then
    const Spectrum& s = app->spectrum();
    const std::int32_t first = s.firstShown, last = s.lastShown;
    const auto shown = spectrumOnScreen(*app, screen());

    struct Case {
        const char* file;
        int item;
    };
    const Case cases[] = {
        {"gone.clm", kFileMissingItem},
        {"spoilt.clm", kInvalidFileItem},
        {"huge.clm", kNoMemoryItem},
        {"pipe.clm", kCannotReadItem},
    };
    const test::HangGuard guard("loading a named pipe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.item == kNoMemoryItem)  // its samples do not fit beside those of good.clm
            platform.heap().setBudget(platform.heap().held() + kMemoryReserve + 60000);
        choose(c.file);
        platform.heap().setBudget(HeapBudget::kDefaultBytes);
        EXPECT_EQ(app->messages().lastWindow(), &app->messages().warningWindow());
        EXPECT_EQ(app->messages().lastItem(), c.item);
        EXPECT_EQ(script().beeps().back().frequencyHz, 440);
        ASSERT_TRUE(s.loaded);
        EXPECT_EQ(s.fileName, (dir.path() / "good.clm").string());
        EXPECT_EQ(s.header.size, 1000);
        EXPECT_EQ(s.firstShown, first);
        EXPECT_EQ(s.lastShown, last);
        EXPECT_EQ(view.markState, MarkState::AwaitingSecondMark);
        EXPECT_EQ(view.markerColumn, 400);
        EXPECT_EQ(spectrumOnScreen(*app, screen()), shown);
    }
    // And it is still usable: the second click zooms to the mark.
    view.PlotClick();
    EXPECT_EQ(view.markState, MarkState::AwaitingFirstMark);
    EXPECT_NE(s.firstShown, first);
    EXPECT_EQ(app->messages().lastItem(), kCannotReadItem);  // no "No spectrum loaded"
}

// With nothing loaded before, a failed load leaves the screen of a start without a file: no
// trace, "no spectrum in RAM" and empty parameter boxes (the record's values are no file's).
TEST_F(Loading, AFailedLoadOverNoSpectrumLeavesTheEmptyScreen) {
    test::writeUxnmrText(dir, std::vector<std::int32_t>(64, 100),
                         {.widthHz = 640.0, .td = 64, .freq = 400.0},
                         {.si = 64, .offsetPpm = 10.0});
    fs::remove(dir.path() / "procs");
    ASSERT_EQ(mkfifo((dir.path() / "procs").c_str(), 0600), 0);
    start();
    const Framebuffer empty = screen();
    const auto boxes = [&] { return test::pixelsOf(screen(), 0, 307, 640, 21); };
    const auto emptyBoxes = boxes();

    const test::HangGuard guard("loading a spectrum whose procs is a named pipe");
    app.reset();
    start({"1r"});
    EXPECT_FALSE(app->spectrum().loaded);
    EXPECT_EQ(app->messages().lastItem(), kCannotReadItem);
    EXPECT_EQ(app->spectrum().statusText(), "no spectrum in RAM");
    EXPECT_EQ(boxes(), emptyBoxes);
    EXPECT_EQ(screen(), empty);
    EXPECT_EQ(app->lastLoadStatus(), ReadStatus::IoError);
}

// Every file of a set that is read must be a regular file; a named pipe in any role is "cannot
// be read" at once, and a spectrum loaded before stays.
TEST_F(Loading, ANamedPipeInASetIsRefusedAtOnce) {
    writeCalm(dir, "good.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    test::writeWinnmr(dir, "exp.1r", std::vector<float>(64, 1.0f),
                      {.widthHz = 640.0, .td = 64, .si = 64, .freq = 400.0},
                      test::Params{.si = 64, .offsetPpm = 10.0}, true);
    start({"good.clm"});
    fs::remove(dir.path() / "exp.fqs");
    ASSERT_EQ(mkfifo((dir.path() / "exp.fqs").c_str(), 0600), 0);
    const test::HangGuard guard("loading a WIN-NMR set whose .fqs is a named pipe");
    choose("exp.FT");
    EXPECT_EQ(app->messages().lastItem(), kCannotReadItem);
    EXPECT_EQ(app->spectrum().fileName, (dir.path() / "good.clm").string());
}

// The last of 2,000 spectra (WIN-NMR pairs whose parameter files are spelled in lower case) is
// reached with PgDn and Down and opened with Enter.
TEST_F(Loading, TheLastOfTwoThousandSpectraIsReachedWithTheKeysAndOpened) {
    constexpr int kSpectra = 2000;
    for (int i = 0; i < kSpectra; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "s%04d.1r", i);
        test::writeWinnmr(dir, name, std::vector<float>(64, static_cast<float>(i + 1)),
                          {.widthHz = 63.0, .td = 64, .si = 64, .freq = 400.0},
                          test::Params{.si = 64, .offsetPpm = 10.0}, false);
    }
    start();
    ASSERT_EQ(app->directory().entryCount(), kSpectra + 1);
    FileListWindow& files = app->fileList();
    const int lastTop = kSpectra + 1 - FileListWindow::kVisibleRows;
    while (files.list().topItem() < lastTop) {
        const int before = files.list().topItem();
        script().pushExtended(kScanPgDn);
        test::nudge(script());
        passUntilDry();
        ASSERT_GT(files.list().topItem(), before);
    }
    for (int i = 0; i < FileListWindow::kVisibleRows - 1; ++i) {
        script().pushExtended(kScanDown);
        test::nudge(script());
        passUntilDry();
    }
    EXPECT_EQ(files.list().CurrentItem(), kSpectra);
    EXPECT_EQ(files.rowText(kSpectra), "s1999    ft  WINNMR");
    script().pushChar(kKeyEnter);
    passUntilDry();
    ASSERT_TRUE(app->spectrum().loaded);
    EXPECT_EQ(app->spectrum().fileName, (dir.path() / "s1999.FT").string());
    EXPECT_EQ(app->spectrum().sourceFormat, FileFormat::Winnmr);
}

// A directory with more entries than the memory budget takes is listed as far as it fits, with a
// message that says the list is not complete.
TEST_F(Loading, ADirectoryBeyondTheMemoryBudgetIsListedInPartWithAMessage) {
    for (int i = 0; i < 300; ++i)
        writeCalm(dir, "s" + std::to_string(i) + ".clm", {1, 1, 100, 400.0, 99.0, 0.0, 1.0});
    platform.heap().setBudget(platform.heap().held() + kMemoryReserve + 100 * 150);
    start();
    EXPECT_EQ(app->messages().lastWindow(), &app->messages().warningWindow());
    EXPECT_EQ(app->messages().lastItem(), kListIncompleteItem);
    EXPECT_GT(app->directory().entryCount(), 20);
    EXPECT_LT(app->directory().entryCount(), 150);
    EXPECT_FALSE(app->directory().complete());
}

// A name beyond ASCII is opened by its real name, and the file-name line shows one glyph for each
// of its characters: "\xC3\xBC" (ü, two bytes) looks exactly like a name of one character the
// font does not have.
TEST_F(Loading, ANameBeyondAsciiOpensAndShowsOneGlyphPerCharacter) {
    writeCalm(dir, "\xC3\xBC.clm", {1, 1, 100, 400.0, 99.0, 0.0, 1.0});
    writeCalm(dir, "\x7F.clm", {1, 1, 100, 400.0, 99.0, 0.0, 1.0});
    start();
    const ValueField& line = app->fileList().fileNameLine();
    const auto nameLine = [&] {
        return test::pixelsOf(screen(), line.AbsoluteX(), line.AbsoluteY(), line.w, line.h);
    };
    choose("\xC3\xBC.clm");
    ASSERT_TRUE(app->spectrum().loaded);
    EXPECT_EQ(app->spectrum().fileName, (dir.path() / "\xC3\xBC.clm").string());
    const auto shown = nameLine();
    choose("\x7F.clm");
    ASSERT_TRUE(app->spectrum().loaded);
    EXPECT_EQ(nameLine(), shown);
}

// A spectrum whose full path is over the host's limit is listed, and refused only when it is
// opened, with the message that says why.
TEST_F(Loading, APathOverTheLimitIsRefusedWhenOpenedWithItsOwnMessage) {
    writeCalm(dir, "good.clm", {1, 1, 100, 400.0, 99.0, 0.0, 1.0});
    const std::string name(kMaxPathLength - dir.path().string().size() + 10, 'x');
    writeCalm(dir, name + ".clm", {1, 1, 100, 400.0, 99.0, 0.0, 1.0});
    start({"good.clm"});
    choose(name + ".clm");
    EXPECT_EQ(app->messages().lastWindow(), &app->messages().warningWindow());
    EXPECT_EQ(app->messages().lastItem(), kPathTooLongItem);
    EXPECT_EQ(app->spectrum().fileName, (dir.path() / "good.clm").string());
}

// A parameter file the user may not read makes its spectrum "cannot be read", and the rest of
// the directory is listed and loads as usual. The superuser reads everything, so the session
// runs as an ordinary user in a child process.
TEST_F(Loading, AFileTheUserMayNotReadIsAnInputOutputError) {
    writeCalm(dir, "good.clm", {1, 1, 100, 400.0, 99.0, 0.0, 1.0});
    test::writeUxnmrText(dir, std::vector<std::int32_t>(64, 100),
                         {.widthHz = 640.0, .td = 64, .freq = 400.0},
                         {.si = 64, .offsetPpm = 10.0});
    fs::permissions(dir.path(), fs::perms::all);
    for (const char* name : {"good.clm", "1r", "acqus"})
        fs::permissions(dir.path() / name, fs::perms::all);
    fs::permissions(dir.path() / "procs", fs::perms::none);
    const auto session = [&] {
        start({"good.clm"});
        if (app->directory().entryCount() != 3)  // "..", good.clm and ft
            return false;
        choose("FT");
        return app->messages().lastItem() == kCannotReadItem &&
               app->spectrum().fileName == (dir.path() / "good.clm").string();
    };
    EXPECT_EQ(test::runInChild(session, {.asOrdinaryUser = true}), test::ChildOutcome::Passed);
}

TEST_F(Loading, ADirectoryThatCannotBeEnteredShowsTheInputOutputError) {
    fs::create_directory(dir.path() / "sub");
    start();
    fs::remove(dir.path() / "sub");
    choose("sub");
    EXPECT_EQ(app->messages().lastWindow(), &app->messages().ioErrorWindow());
    EXPECT_EQ(app->messages().lastItem(), kCannotReadItem);
    EXPECT_EQ(app->fileList().rowText(1), "sub          [DIR]");  // the list as it was
}

TEST_F(Loading, ExactlyOneArgumentIsLoadedAtStartUp) {
    writeCalm(dir, "Spec.clm", {1, 1, 300, 400.0, 299.0, 0.0, 1.0});
    struct Case {
        std::vector<std::string> arguments;
        bool loaded;
        int item;  // of the message shown, 0 for none
    };
    const Case cases[] = {
        {{"Spec.clm"}, true, 0},
        {{"SPEC.CLM"}, true, 0},  // found whatever its letter case
        {{"Spec.clm", "other"}, false, 0},
        {{"missing.clm"}, false, kFileMissingItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        app.reset();
        start(c.arguments);
        EXPECT_EQ(app->spectrum().loaded, c.loaded);
        EXPECT_EQ(app->messages().lastWindow() != nullptr ? app->messages().lastItem() : 0, c.item);
        if (c.loaded) {
            EXPECT_EQ(app->spectrum().header.size, 300);
            EXPECT_GT(curvePixels(screen(), 3), 100);
        }
    }
}

TEST_F(Loading, AFailureNamesTheFileStaysUntilAnsweredAndIsReported) {
    // "qolmar missing.clm", and a companion file that is not there: the message names the file
    // concerned, waits for the user (the session's idle hook answers it) and is one line of the
    // report, the viewer's stderr.
    writeCalm(dir, "good.clm", {1, 1, 300, 400.0, 299.0, 0.0, 1.0});
    dir.write("w.1r", std::string(256, '\0'));  // a WIN-NMR data file without its w.aqs
    struct Case {
        const char* argument;
        std::string subject;
    };
    const Case cases[] = {
        {"missing.clm", dir.file("missing.clm")},
        {"w.1r", ""},  // named by the reader: whichever file it stopped at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        app.reset();
        reports.clear();
        acknowledgedMessages = 0;
        start({c.argument});
        EXPECT_FALSE(app->spectrum().loaded);
        EXPECT_EQ(acknowledgedMessages, 1);
        const std::string& subject = app->messages().lastSubject();
        if (!c.subject.empty()) {
            EXPECT_EQ(subject, c.subject);
        }
        EXPECT_NE(subject.find(dir.path().string()), std::string::npos) << subject;
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind("Warning: " + subject + ": ", 0), 0u) << reports[0];
    }
    // A command refused for want of a spectrum is a hint: it goes by itself, unreported.
    acknowledgedMessages = 0;
    reports.clear();
    script().pushChar('s');
    passUntilDry();
    EXPECT_EQ(app->messages().lastItem(), kNoSpectrumItem);
    EXPECT_EQ(acknowledgedMessages, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Loading, ADataFileShorterThanItsParametersLoadsAndSaysSo) {
    dir.write("short.clm", test::calmFile({.size = 4000, .widthHz = 3999.0},
                                          std::vector<std::int16_t>(1000, 500)));
    writeCalm(dir, "full.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    start();
    choose("full.clm");
    EXPECT_EQ(app->messages().lastWindow(), nullptr);
    choose("short.clm");
    const Spectrum& s = app->spectrum();
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.header.size, 4000);
    EXPECT_EQ(app->messages().lastWindow(), &app->messages().warningWindow());
    EXPECT_EQ(app->messages().lastItem(), kShortDataItem);
    // Shown over the spectrum drawn, which stays once the message has gone.
    EXPECT_GT(curvePixels(screen(), s.spectrumColor), 50);
}

TEST_F(Loading, AnExperimentDirectoryArgumentLoadsItsSpectrumWhereItLies) {
    const test::Params acq{.widthHz = 999.0, .td = 1000, .freq = 400.0};
    const test::Params proc{.si = 1000, .offsetPpm = 5.0};
    const std::vector<std::int32_t> samples(1000, 300);
    test::TempDir experiment;
    test::writeUxnmrExperiment(experiment, test::int32Bytes(samples), acq, proc);
    experiment.write("fid", test::int32Bytes(samples));
    const fs::path pdata = experiment.path() / "pdata" / "1";
    struct Case {
        const char* what;
        std::string argument;
        fs::path loaded;
        fs::path listed;
    };
    const Case cases[] = {
        {"the processed spectrum", experiment.path().string(), pdata / "1r", pdata},
        {"the fid without pdata/1/1r", experiment.path().string() + "/", experiment.path() / "fid",
         experiment.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.listed == experiment.path())
            fs::remove(pdata / "1r");
        app.reset();
        start({c.argument});
        const Spectrum& s = app->spectrum();
        ASSERT_TRUE(s.loaded);
        EXPECT_EQ(fs::path(s.fileName), c.loaded.lexically_normal());
        EXPECT_EQ(fs::path(app->directory().path()), c.listed);
        EXPECT_EQ(app->messages().lastWindow(), nullptr);
        EXPECT_GT(curvePixels(screen(), s.spectrumColor), 100);
    }
}

TEST_F(Loading, ParametersAreBroughtWithinTheirLimitsAndStayConsistent) {
    struct Case {
        SpectrumHeader file;
        double specFreq, widthHz, offsetHz;
    };
    const Case cases[] = {
        {{1, 1, 1000, 0.5, 999.0, 0.0, 1.0}, 1.0, 999.0, 0.0},
        {{1, 1, 1000, 20000.0, 999.0, 0.0, 1.0}, 10000.0, 999.0, 0.0},
        {{1, 1, 2, 400.0, 0.0002, 0.0, 0.0002}, 400.0, 0.1, 0.0},
        {{1, 1, 1001, 400.0, 2e7, 0.0, 2e4}, 400.0, 1e7, 0.0},
        {{1, 1, 1000, 400.0, 999.0, 5e6, 1.0}, 400.0, 999.0, 1e6},
        {{1, 1, 1000, 400.0, 999.0, -5e6, 1.0}, 400.0, 999.0, -1e6},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "p" + std::to_string(n++) + ".clm";
        writeCalm(dir, name, c.file);
        app.reset();
        start({name});
        const Spectrum& s = app->spectrum();
        ASSERT_TRUE(s.loaded) << name;
        EXPECT_EQ(s.header.specFreq, c.specFreq) << name;
        EXPECT_EQ(s.header.widthHz, c.widthHz) << name;
        EXPECT_EQ(s.header.offsetHz, c.offsetHz) << name;
        // Step and shown step follow the width, so the axis and the boxes agree.
        EXPECT_DOUBLE_EQ(s.header.hzPerPoint * (s.header.size - 1), s.header.widthHz) << name;
        EXPECT_DOUBLE_EQ(s.shownHzPerPoint, s.header.hzPerPoint) << name;
    }
}

TEST_F(Loading, ASuccessfulLoadDropsAPendingFirstMark) {
    writeCalm(dir, "a.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    start({"a.clm"});
    // A first mark at column 400, as a click on the plot sets it.
    PlotView& view = app->view();
    view.markerColumn = 400;
    view.ToggleMarkLine();
    view.markState = MarkState::AwaitingSecondMark;
    choose("a.clm");
    EXPECT_EQ(view.markState, MarkState::AwaitingFirstMark);
    EXPECT_EQ(view.markerColumn, 0);
    for (int y = kPlotTop; y < kPlotTop + kCursorLineHeight; ++y)
        ASSERT_NE(screen().pixel(400, y), app->settings().markColor) << y;
}

TEST_F(Loading, TheFileNameLineShowsTheLoadedFile) {
    writeCalm(dir, "a.clm", {1, 1, 100, 400.0, 99.0, 0.0, 1.0});
    start();
    const ValueField& line = app->fileList().fileNameLine();
    const auto text = [&] {
        return test::pixelsOf(screen(), line.AbsoluteX() + line.bx, line.AbsoluteY() + line.by,
                              line.bw, line.bh);
    };
    const auto empty = text();
    choose("a.clm");
    EXPECT_NE(text(), empty);
    EXPECT_EQ(app->spectrum().statusText(), (dir.path() / "a.clm").string());
}

// The main screen right after start-up with one spectrum of each family named on the command
// line, frequency domain and FID.
class LoadedGolden : public SessionTest,
                     public ::testing::WithParamInterface<test::FamilySpectrum> {};

TEST_P(LoadedGolden, MainScreenWithTheSpectrumDrawn) {
    const std::string name = GetParam().write(dir);
    start({name});
    ASSERT_TRUE(app->spectrum().loaded);
    EXPECT_TRUE(test::matchesGolden(screen(), GetParam().name, true));
}

INSTANTIATE_TEST_SUITE_P(Families, LoadedGolden, ::testing::ValuesIn(test::familySpectra()),
                         [](const auto& param) {
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 ch = ch == '-' ? '_' : ch;
                             return n;
                         });

}  // namespace
}  // namespace qolmar
