// Loading a spectrum: choosing it in the Files List, naming it on the command line, what a failed
// load shows, the limits a loaded spectrum's parameters are brought within, and the main screen
// with a spectrum of each family loaded (golden images).
#include <gtest/gtest.h>

#include <filesystem>

#include "FamilySpectra.h"
#include "GoldenImage.h"
#include "SessionFixture.h"
#include "spectrum/SpectrumHeader.h"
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

TEST_F(Loading, AFailedLoadShowsItsMessageAndTheOldTraceStays) {
    writeCalm(dir, "good.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    writeCalm(dir, "gone.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    writeCalm(dir, "huge.clm", {1, 1, 60000, 400.0, 59999.0, 0.0, 1.0});
    writeCalm(dir, "spoilt.clm", {1, 1, 1000, 400.0, 999.0, 0.0, 1.0});
    start();
    // The list was scanned; now the files change under it.
    fs::remove(dir.path() / "gone.clm");
    writeCalm(dir, "spoilt.clm", {1, 1, 1000, 400.0, 5.0, 0.0, 1.0});  // width no longer fits
    struct Case {
        const char* file;
        int item;
    };
    const Case cases[] = {{"gone.clm", kFileMissingItem}, {"spoilt.clm", 6}, {"huge.clm", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        choose("good.clm");
        ASSERT_TRUE(app->spectrum().loaded);
        const Framebuffer withTrace = screen();
        if (c.item == 5)  // too little memory for its samples
            platform.heap().setBudget(platform.heap().held() + kMemoryReserve + 60000);
        choose(c.file);
        platform.heap().setBudget(HeapBudget::kDefaultBytes);
        EXPECT_FALSE(app->spectrum().loaded);
        EXPECT_EQ(app->messages().lastWindow(), &app->messages().warningWindow());
        EXPECT_EQ(app->messages().lastItem(), c.item);
        EXPECT_EQ(script().beeps().back().frequencyHz, 440);
        // The old trace stays on the screen until the next redraw.
        EXPECT_EQ(curvePixels(screen(), 3), curvePixels(withTrace, 3));
    }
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

TEST_F(Loading, LoadingDropsAPendingFirstMark) {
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
