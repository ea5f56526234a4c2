// Sessions of the five parameter boxes over the button bar: a click on a box opens its dialog,
// the typed value changes the spectrum in memory (SPSIZE by filling zeros up to a larger size),
// and the plot and the boxes are drawn again; Esc and text that is not a number change nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ViewSession.h"
#include "formats/Readers.h"
#include "formats/SpectrumExport.h"
#include "shell/ButtonBar.h"
#include "shell/Messages.h"

namespace qolmar {
namespace {

using test::click;
using test::kSpectrumRow;
using test::Point;
using test::sameScreen;
using test::ViewSession;
using test::Window;

// The centre of the parameter box at position p in the bar's top row.
Point box(ParameterBox p) {
    return {65 + 128 * static_cast<int>(p), 318};
}

// The screen below the status line, whose cursor read-out follows the pointer's column.
std::vector<std::uint8_t> belowStatusLine(const Framebuffer& f) {
    return test::pixelsOf(f, 0, 13, Framebuffer::kWidth, Framebuffer::kHeight - 13);
}

class ParameterBoxes : public ViewSession {
  protected:
    // The pointer over the box, where the click that opens its dialog leaves it.
    void over(ParameterBox p) { moveTo(box(p).x, box(p).y); }
    // A click on the box, then the text typed and Enter (Esc when the text is empty).
    void edit(ParameterBox p, const std::string& typed) {
        click(script(), box(p));
        if (typed.empty()) {
            script().pushChar(kKeyEsc);
        } else {
            script().pushText(typed);
            script().pushChar(kKeyEnter);
        }
        passUntilDry();
    }
    const SpectrumHeader& header() { return spectrum().header; }
};

TEST_F(ParameterBoxes, TheReadOutIsNoneOffThePlotAndFollowsTheLineAfterEachDialog) {
    // Over the boxes the read-out shows nothing; a dialog of a box, ended with Esc or with a new
    // offset, and the pointer back over the plot: the read-out is the cursor line's column, under
    // the offset now in force, without a step inside the plot first.
    startWith();
    const auto hzField = [&] { return test::pixelsOf(screen(), 253, 2, 84, 9); };
    const auto readsColumn = [&](int x) {
        const auto c = spectrum().cursorAt(x);
        return !app->statusLine().readoutBlank && c && status().cursorHz() == c->hz &&
               status().cursorPpm() == c->ppm;
    };
    moveTo(400, 100);
    ASSERT_TRUE(readsColumn(400));
    const auto withValue = hzField();
    struct Case {
        const char* typed;  // into the OFFSET dialog; Esc when empty
        double offsetHz;    // afterwards
        int backAt;         // the column the pointer comes back to
    };
    const Case cases[] = {{"", 0.0, 500}, {"100", 100.0, 200}, {"", 100.0, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed ") + c.typed);
        over(ParameterBox::Offset);
        EXPECT_TRUE(app->statusLine().readoutBlank);
        EXPECT_NE(hzField(), withValue);
        const auto blank = hzField();
        edit(ParameterBox::Offset, c.typed);
        EXPECT_EQ(header().offsetHz, c.offsetHz);
        EXPECT_EQ(hzField(), blank);  // the pointer is still over the box
        moveTo(c.backAt, 100);
        EXPECT_TRUE(readsColumn(c.backAt));
        EXPECT_NE(hzField(), blank);
    }
    finish();
}

TEST_F(ParameterBoxes, ALargerSizeFillsZerosAndShowsAllOfIt) {
    struct Case {
        const char* typed;
        std::int32_t size;  // afterwards
        bool toldKept;      // a smaller size says that the size stays
    };
    const Case cases[] = {
        {"1000", 1024, true}, {"1024", 1024, false}, {"-5", 1024, true}, {"2048", 2048, false}};
    startWith();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int acknowledged = acknowledgedMessages;
        clickAt(kSpectrumRow);  // the file read afresh
        pointerBack();
        clickAt(test::kZoomInButton);  // a window narrower than the data
        const Window zoomed = window();
        over(ParameterBox::SpSize);
        const Framebuffer before = screen();
        edit(ParameterBox::SpSize, c.typed);
        EXPECT_EQ(header().size, c.size);
        EXPECT_EQ(spectrum().storedSamples(), static_cast<std::size_t>(c.size));
        EXPECT_EQ(acknowledgedMessages - acknowledged, c.toldKept ? 1 : 0);
        if (c.toldKept) {
            EXPECT_EQ(app->messages().lastItem(), kSizeNotReducedItem);
            EXPECT_EQ(app->messages().lastSubject(),
                      "SPSIZE stays 1024, " + std::string(c.typed) + " was asked");
        }
        if (c.size == 1024) {
            // Nothing changed: the same window, the same plot and boxes.
            EXPECT_EQ(window(), zoomed);
            EXPECT_EQ(belowStatusLine(screen()), belowStatusLine(before));
        } else {
            EXPECT_EQ(window(), (Window{0, c.size - 1}));
            EXPECT_GT(spectrum().sample(256), 10000);  // the old samples kept
            for (std::size_t k : {1024u, 1500u, 2047u})
                EXPECT_EQ(spectrum().sample(k), 0) << k;
            // The new points lie below the old ones: the right end moved down by 1024 steps.
            EXPECT_DOUBLE_EQ(header().offsetHz, -1024 * 4.0);
            EXPECT_DOUBLE_EQ(header().widthHz, 2047 * 4.0);
            EXPECT_NE(belowStatusLine(screen()), belowStatusLine(before));
        }
    }
    finish();
}

TEST_F(ParameterBoxes, ASizeTheMemoryCannotHoldChangesNothing) {
    startWith();
    const std::size_t held = platform.heap().held();
    struct Case {
        const char* what;
        std::size_t budget;
        const char* typed;
    };
    const Case cases[] = {
        // Room for a few more samples beside the reserve, not for 100,000.
        {"beyond the heap budget", held + kMemoryReserve + 1000, "100000"},
        {"beyond the block table", HeapBudget::kDefaultBytes, "2000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.heap().setBudget(c.budget);
        over(ParameterBox::SpSize);
        const Framebuffer before = screen();
        const std::uint8_t blocks = spectrum().blockCount;
        edit(ParameterBox::SpSize, c.typed);
        EXPECT_EQ(app->messages().lastWindow(), &app->messages().warningWindow());
        EXPECT_EQ(app->messages().lastItem(), kNoMemoryItem);
        EXPECT_EQ(header().size, 1024);
        EXPECT_EQ(spectrum().storedSamples(), 1024u);
        EXPECT_EQ(spectrum().blockCount, blocks);
        EXPECT_EQ(platform.heap().held(), held);
        EXPECT_TRUE(sameScreen(screen(), before));
    }
    finish();
}

TEST_F(ParameterBoxes, TheWidthSetsTheStepOverTheSize) {
    startWith(1001, 1.0);
    edit(ParameterBox::SpWidth, "5000");
    EXPECT_DOUBLE_EQ(header().widthHz, 5000.0);
    EXPECT_DOUBLE_EQ(header().hzPerPoint, 5.0);
    EXPECT_DOUBLE_EQ(spectrum().shownHzPerPoint, 5.0);
    // The axis and the edges follow: the left edge is 5000 Hz above the right one.
    EXPECT_NEAR(view().leftEdgeHz - view().rightEdgeHz, 5000.0, 1e-2);
    finish();
}

TEST_F(ParameterBoxes, FrequencyAndOffsetAreStoredAsTypedWithinTheirLimits) {
    startWith();
    edit(ParameterBox::SFreq, "500.5");
    EXPECT_DOUBLE_EQ(header().specFreq, 500.5);
    edit(ParameterBox::Offset, "100");  // Hz, the unit shown
    EXPECT_DOUBLE_EQ(header().offsetHz, 100.0);
    edit(ParameterBox::Offset, "1p");  // one ppm at 500.5 MHz
    EXPECT_DOUBLE_EQ(header().offsetHz, 500.5);
    // A frequency of 0 would make every ppm value infinite: held to the loader's limits.
    edit(ParameterBox::SFreq, "0");
    EXPECT_DOUBLE_EQ(header().specFreq, 1.0);
    edit(ParameterBox::Offset, "99999999");
    EXPECT_DOUBLE_EQ(header().offsetHz, kMaxOffsetHz);
    finish();
}

TEST_F(ParameterBoxes, AnEditedFrequencyReachesTheExportedFile) {
    startWith();
    edit(ParameterBox::SFreq, "500.5");
    ASSERT_DOUBLE_EQ(header().specFreq, 500.5);
    struct Case {
        FileFormat standard;
        const char* target;
        const char* data;  // the file read back
    };
    const Case cases[] = {
        {FileFormat::Winnmr, "out5", "out5.1r"},
        {FileFormat::UxnmrBinary, "out6/", "out6/1r"},
        {FileFormat::UxnmrAscii, "out7/", "out7/1r"},
        {FileFormat::WinnmrAscii, "out8", "out8.1r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::filesystem::create_directories(dir.file("out6"));
        std::filesystem::create_directories(dir.file("out7"));
        const ExportResult result =
            ExportSpectrum(app->converter(), spectrum(), dir.file(c.target), c.standard, false);
        ASSERT_EQ(result.status, ExportStatus::Success);
        Spectrum back(platform.heap());
        ASSERT_EQ(readSpectrum(back, dir.file(c.data), c.standard), ReadStatus::Success);
        EXPECT_DOUBLE_EQ(back.header.specFreq, 500.5);  // the file's own was 400
        EXPECT_EQ(back.header.size, header().size);
    }
    finish();
}

TEST_F(ParameterBoxes, TheStepOfAnInterleavedSpectrumIsHalfWhatItsBoxShows) {
    // A processed DISNMR spectrum keeps pairs of words, the first of each shown.
    std::vector<std::int32_t> pairs(2048);
    for (std::size_t i = 0; i < pairs.size(); i += 2)
        pairs[i] = static_cast<std::int32_t>(100000 * (i % 64));
    dir.write(
        "spec.dis",
        test::disnmrFile({.size = 2048, .td = 2048, .widthHz = 4000.0, .specFreq = 400.0}, pairs));
    start();
    clickAt(kSpectrumRow);
    ASSERT_TRUE(spectrum().loaded);
    ASSERT_EQ(spectrum().layout, 0);
    edit(ParameterBox::HzPerPoint, "2.0");
    EXPECT_DOUBLE_EQ(header().hzPerPoint, 1.0);
    EXPECT_DOUBLE_EQ(spectrum().shownHzPerPoint, 2.0);
    EXPECT_DOUBLE_EQ(header().widthHz, 2047.0);
    finish();
}

TEST_F(ParameterBoxes, EscOrTextThatIsNoNumberChangesNothing) {
    startWith();
    click(script(), {250, 100});  // a pending mark stays as it is
    passUntilDry();
    for (const ParameterBox p : {ParameterBox::SpSize, ParameterBox::SFreq, ParameterBox::SpWidth,
                                 ParameterBox::Offset, ParameterBox::HzPerPoint}) {
        for (const char* typed : {"", "4,5", "abc"}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(p)) + " " + typed);
            const SpectrumHeader was = header();
            over(p);
            const Framebuffer before = screen();
            edit(p, typed);
            EXPECT_EQ(header().size, was.size);
            EXPECT_EQ(header().specFreq, was.specFreq);
            EXPECT_EQ(header().widthHz, was.widthHz);
            EXPECT_EQ(header().offsetHz, was.offsetHz);
            EXPECT_EQ(header().hzPerPoint, was.hzPerPoint);
            EXPECT_TRUE(sameScreen(screen(), before));
        }
    }
    EXPECT_EQ(view().markState, MarkState::AwaitingSecondMark);
    finish();
}

}  // namespace
}  // namespace qolmar
