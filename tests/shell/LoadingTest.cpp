// Loading a spectrum: choosing it in the Files List, naming it on the command line, what a failed
// load shows, the limits a loaded spectrum's parameters are brought within, and the main screen
// with a spectrum of each family loaded (golden images).
#include <gtest/gtest.h>

#include <filesystem>

#include "FamilySpectra.h"
#include "GoldenImage.h"
#include "SessionFixture.h"
#include "spectrum/SpectrumHeader.h"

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

class Loading : public SessionTest {
  protected:
    // Moves the Files List marker to the row of name and presses Enter.
    void choose(const std::string& name) {
        FileListWindow& list = app->fileList();
        int row = -1;
        for (int i = 0; i < app->directory().entryCount(); ++i) {
            if (app->directory().entry(i).name == name)
                row = i;
        }
        ASSERT_GE(row, 0) << name << " is not listed";
        // One key a pass: Enter taken with a Down in the same pass would fire first. A key
        // scripted behind two mouse steps reaches the program a pass later than the one before.
        const int from = list.list().cursorRow();
        for (int i = 0; i < std::abs(row - from); ++i) {
            script().pushExtended(row > from ? kScanDown : kScanUp);
            test::nudge(script());
            test::nudge(script());
        }
        script().pushChar(kKeyEnter);
        passUntilDry();
    }
};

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
    const Case cases[] = {{"gone.clm", 2}, {"spoilt.clm", 6}, {"huge.clm", 5}};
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
        {{"missing.clm"}, false, kNoFormatItem},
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
