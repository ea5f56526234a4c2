// The "Spectrum Parameters" window: its row texts, and sessions that open it over a loaded
// spectrum with "P", scroll it with the keys and the scroll bar, and leave it with "Exit"; and
// what the command shows when the file can no longer be read.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "FamilySpectra.h"
#include "ViewSession.h"
#include "convert/Converter.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "shell/Messages.h"
#include "support/UxnmrFixture.h"
#include "ui/TextStyle.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::click;
using test::Point;
using test::sameScreen;
using test::ViewSession;
using Step = std::function<void(HeadlessBackend&)>;

constexpr int kVisible = ParametersWindow::kVisibleRows;
constexpr char kLongestName[] = "a twenty-char name..";
static_assert(sizeof kLongestName - 1 == ParamList::kNameLength);

// The window on the screen (absolute): the trough's top and bottom ends and "Exit".
constexpr Point kTroughTop{489, 75};
constexpr Point kTroughBottom{489, 268};
constexpr Point kExitButton{350, 279};

TEST(ParametersWindowRows, ARowIsTheDescriptionAndTheValueWithThreeDecimalsOrNoneWhenWhole) {
    struct Case {
        const char* description;
        double value;
        const char* row;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"size", 1024, "size =   1024"},
        {"dummy scans", 2, "dummy scans =      2"},
        {"x", 0, "x =      0"},
        {"offset Hz", -2.5, "offset Hz = -2.500"},
        {"x", 1e15, "x = 1000000000000000.000"},
        {"ABSF1", 0.1234, "ABSF1 =  0.123"},  // the field is 6 wide
        {"x", 1e20, "x = 100000000000000000000.000"},
        // A corrupt file's values stay what they are, and the row stays a row.
        {"x", inf, "x =    inf"},
        {"x", -inf, "x =   -inf"},
        {"x", std::nan(""), "x =    nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParametersWindow::RowText(c.description, c.value), c.row) << c.value;
}

TEST(ParametersWindowRows, AValueTooLongForTheRowKeepsItsSignDigitsAndMagnitude) {
    // A row holds 49 characters. Beside a name of the longest kind (20 characters) the value
    // has 26 of them, enough for every value below 1e21 in fixed point; only a huge one (a
    // corrupt file) goes over, and it is written in exponent form rather than cut short.
    const double values[] = {0.0,  400.13, -99999.5, 9.99e20, -9.99e20, 1e21,   -1e21,
                             1e22, -1e22,  1e300,    -1e308,  1e308,    1e-300, 123.4567e30};
    for (const char* name :
         {kLongestName, "size", "a description far longer than any parameter's name is"}) {
        for (const double v : values) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(v));
            const std::string row = ParametersWindow::RowText(name, v);
            ASSERT_LE(row.size(), ParametersWindow::kRowLength);
            const std::size_t at = row.find(" = ");
            ASSERT_NE(at, std::string::npos);
            const std::string shown = row.substr(at + 3);
            char* end = nullptr;
            const double back = std::strtod(shown.c_str(), &end);
            EXPECT_EQ(*end, '\0') << "the value is not all there: " << row;
            EXPECT_NEAR(back, v, std::max(5e-4, std::fabs(v) * 5e-4)) << row;
            if (std::fabs(v) < 1e21 && std::string(name).size() <= ParamList::kNameLength) {
                EXPECT_EQ(row.find('E'), std::string::npos) << "fixed point fits: " << row;
            }
        }
    }
}

TEST(ParametersWindowRows, ATextRowShowsTheTextWithoutItsAngleBrackets) {
    struct Case {
        const char* description;
        std::string text;
        std::string row;
    };
    const Case cases[] = {
        {"PULPROG", "<zg30>", "PULPROG = zg30"},
        {"LOCKED", "no", "LOCKED = no"},
        {"TI", "<>", "TI = "},
        {"x", "<open", "x = <open"},
        {"PROBHD", "<" + std::string(60, 'p') + ">", "PROBHD = " + std::string(40, 'p')},
    };
    for (const Case& c : cases) {
        const std::string row = ParametersWindow::RowText(c.description, std::string_view(c.text));
        EXPECT_EQ(row, c.row) << c.text;
        EXPECT_LE(row.size(), ParametersWindow::kRowLength);
    }
}

class SpectrumParameters : public ViewSession {
  protected:
    // What the open window showed: the list's top item and rows, the bar.
    struct Look {
        int top = -1;
        float value = -1;
        float maximum = -1;
        int count = -1;
        std::vector<std::string> rows;
    };

    ParametersWindow& window() { return app->parametersWindow(); }
    bool windowOpen() { return screen().pixel(203, 42) == 9; }  // the blue title bar

    // Opens the window with "P" and runs the steps in it, one each time its loop waits for
    // input, looking at the window before the first and after each; then the exit step (by
    // default Enter, "Exit"'s key). Returns the looks.
    std::vector<Look> inWindow(std::vector<Step> steps, Step exit = key(kKeyEnter, false)) {
        std::vector<Look> looks;
        std::vector<Step> hooks{test::nudge};
        const auto look = [this, &looks] {
            EXPECT_TRUE(windowOpen());
            Look l{window().list().topItem(),
                   window().scrollBar().Value(),
                   window().scrollBar().Maximum(),
                   window().parameterCount(),
                   {}};
            for (int k = 0; k < kVisible; ++k)
                l.rows.push_back(window().row(l.top + k));
            looks.push_back(l);
        };
        for (Step& step : steps) {
            hooks.push_back([look, step](HeadlessBackend& s) {
                look();
                step(s);
            });
        }
        hooks.push_back([look, exit](HeadlessBackend& s) {
            look();
            exit(s);
        });
        whenIdle(std::move(hooks));
        script().pushChar('P');
        passUntilDry();
        script().setIdleHook(nullptr);
        EXPECT_FALSE(windowOpen());
        return looks;
    }
    // A key (an extended one by its scan code), and a nudge behind it so that the next step
    // waits until the key was taken.
    static Step key(std::uint8_t code, bool extended = true) {
        return [code, extended](HeadlessBackend& s) {
            if (extended) {
                s.pushExtended(code);
            } else {
                s.pushChar(code);
            }
            test::nudge(s);
        };
    }
    static Step clickOn(Point p) {
        return [p](HeadlessBackend& s) {
            click(s, p);
            test::nudge(s);
        };
    }
    // The parameters of the loaded file as a load of its own gives them.
    ParamList fileParameters() {
        HeapBudget heap;
        Converter converter(heap, registeredFormats());
        ParamList list;
        const auto names = namePair(spectrum().sourceFormat, spectrum().fileName);
        EXPECT_EQ(converter.LoadParameterList(names->parameter, spectrum().sourceFormat, list),
                  ExportStatus::Success);
        return list;
    }
};

TEST_F(SpectrumParameters, AShortListShowsTheFileAsReadAndBlankRowsAndPutsTheScreenBack) {
    startWith();  // CALM: its 7 fields and what is derived from them
    // An edit in a box changes the spectrum in memory, not the file the window reads.
    click(script(), {193, 318});
    script().pushText("500.5");
    script().pushChar(kKeyEnter);
    passUntilDry();
    ASSERT_EQ(spectrum().header.specFreq, 500.5);

    const Framebuffer before = screen();
    const std::size_t held = platform.heap().held();
    const std::vector<Look> looks = inWindow({key(kScanPgDn), key(kScanDown)});
    const ParamList file = fileParameters();
    ASSERT_LT(file.count(), kVisible);
    for (const Look& l : looks) {
        EXPECT_EQ(l.top, 0);
        EXPECT_EQ(l.maximum, 0.0f);
        EXPECT_EQ(l.count, file.count());
    }
    const std::vector<std::string>& rows = looks.front().rows;
    for (int k = 0; k < kVisible; ++k) {
        if (k < file.count()) {
            const ParamEntry& e = *file.entryAt(k);
            EXPECT_EQ(rows[k], ParametersWindow::RowText(e.name, e.value));
        } else {
            EXPECT_EQ(rows[k], " ") << k;
        }
    }
    for (const char* row : {"spectrometer freq =    400", "width Hz =   4092", "FT done =      1"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;

    EXPECT_TRUE(sameScreen(screen(), before));
    EXPECT_EQ(platform.heap().held(), held);  // rows, list and saved screen given back
    finish();
}

TEST_F(SpectrumParameters, ALongListScrollsByRowAndPageWithinItsEnds) {
    writeWinnmr(dir, "spec.1r", test::scaledFloats(test::familyShape(false), 1e5), test::kFamilyAcq,
                test::kFamilyProc, false);
    start({"spec.1r"});
    ASSERT_TRUE(spectrum().loaded);
    const ParamList file = fileParameters();
    const int last = file.count() - kVisible;
    ASSERT_GT(last, 4 * ParametersWindow::kPageRows) << "too short to reach its end";

    struct Case {
        const char* what;
        Step step;
        int top;  // afterwards
    };
    const Case cases[] = {
        {"PgDn", key(kScanPgDn), 14},
        {"PgDn", key(kScanPgDn), 28},
        {"Down", key(kScanDown), 29},
        {"Up", key(kScanUp), 28},
        {"PgUp", key(kScanPgUp), 14},
        {"PgUp past the start", key(kScanPgUp), 0},
        {"Up at the start", key(kScanUp), 0},
        {"the trough's bottom", clickOn(kTroughBottom), last},
        {"Down at the end", key(kScanDown), last},
        {"PgUp", key(kScanPgUp), last - 14},
        {"PgDn past the end", key(kScanPgDn), last},
        {"the trough's top", clickOn(kTroughTop), 0},
        {"the down arrow", clickOn({488, 282}), 14},
    };
    std::vector<Step> steps;
    for (const Case& c : cases)
        steps.push_back(c.step);
    // "Exit" pressed for a few polls, as a hand holds it, then released.
    const std::vector<Look> looks = inWindow(steps, [](HeadlessBackend& s) {
        for (int i = 0; i < 5; ++i)
            s.pushMouse(kExitButton.x, kExitButton.y, kLeftButton);
        s.pushMouse(kExitButton.x, kExitButton.y, 0);
        test::nudge(s);
    });
    ASSERT_EQ(looks.size(), std::size(cases) + 1);
    EXPECT_EQ(looks[0].maximum, static_cast<float>(last));
    EXPECT_EQ(looks[0].count, file.count());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::to_string(i) + " " + cases[i].what);
        const Look& l = looks[i + 1];
        EXPECT_EQ(l.top, cases[i].top);
        EXPECT_EQ(l.value, static_cast<float>(cases[i].top));
        const ParamEntry& first = *file.entryAt(l.top);
        EXPECT_EQ(l.rows.front(), ParametersWindow::RowText(first.name, first.value));
    }
    // At the end the last row is the last parameter.
    const ParamEntry& end = *file.entryAt(file.count() - 1);
    EXPECT_EQ(looks[8].rows.back(), ParametersWindow::RowText(end.name, end.value));
    // "Exit" closed it (inWindow checks); it opens at the top again.
    // The press on "Exit" ended there: no mark on the plot under it.
    EXPECT_EQ(view().markState, MarkState::AwaitingFirstMark);
    EXPECT_EQ(inWindow({}).front().top, 0);
    finish();
}

TEST_F(SpectrumParameters, AnExperimentShowsItsLegacyTimingsItsTextsAndTheSizeOfItsData) {
    // A UXNMR set whose acquisition file states the legacy pulse width and recycle delay beside
    // today's P1 and D1: the legacy keys win. The size is the points the 1r holds, as $SI says,
    // and the step between them the one the HZ/PNT box shows.
    std::vector<std::int32_t> values(1024);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int32_t>(i % 97) * 1000;
    test::writeUxnmrText(dir, values, {}, {.si = 1024, .freq = 400.0, .offsetPpm = 10.0});
    std::string acqus = test::jcampText({.widthHz = 5000.0, .td = 2048, .freq = 400.0});
    acqus.insert(acqus.find("##END"),
                 "##$DS= 4\r\n##$PW= 12.5\r\n##$RD= 1.5\r\n##$P= (0..1)\r\n0 10\r\n"
                 "##$D= (0..1)\r\n0 2\r\n##$PULPROG= <zgpr>\r\n##$SOLVENT= <D2O>\r\n"
                 "##$NUC1= <1H>\r\n");
    dir.write("acqus", acqus);
    start({"1r"});
    ASSERT_TRUE(spectrum().loaded);
    inWindow({});
    std::vector<std::string> rows;
    for (int i = 0; i < window().parameterCount(); ++i)
        rows.push_back(window().row(i));
    const std::string step = ParametersWindow::RowText("Hz per point", 5000.0 / 1023.0);
    ASSERT_EQ(step, "Hz per point =  4.888");
    EXPECT_NEAR(spectrum().shownHzPerPoint, 5000.0 / 1023.0, 1e-9);
    for (const std::string& row :
         {std::string("pulse width = 12.500"), std::string("recycle delay =  1.500"),
          std::string("dummy scans =      4"), std::string("size =   1024"),
          std::string("time domain =   2048"), step, std::string("PULPROG = zgpr"),
          std::string("SOLVENT = D2O"), std::string("NUC1 = 1H")}) {
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
    }
    finish();
}

TEST_F(SpectrumParameters, EveryRowFitsItsBox) {
    // The text of a row is not clipped: the widest row a dictionary's names give (with the
    // widest value that stays in fixed point) must fit the 268 pixels of its value box.
    start();
    Graphics& g = app->toolkit().graphics();
    ApplyStyle(g, RowStyle, 0);
    int widest = 0;
    std::string widestRow;
    for (int code = 0; code < kFileFormatCount; ++code) {
        const FormatOperations* ops = formatOperations(static_cast<FileFormat>(code));
        if (ops == nullptr)
            continue;
        for (const ParamDef& def : ops->SelectDictionary()) {
            for (const double v : {-888888888888888888.888, -8.888e20, 8.888e21}) {
                const std::string row = ParametersWindow::RowText(def.description, v);
                if (g.textWidth(row) > widest) {
                    widest = g.textWidth(row);
                    widestRow = row;
                }
            }
        }
    }
    EXPECT_LE(widest, 268) << widestRow;
    finish();
}

TEST_F(SpectrumParameters, AFileThatCanNoLongerBeReadIsReportedNotListed) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        bool ioError;  // else the "Warning" window
        int item;
    };
    const Case cases[] = {
        {"deleted", [this] { fs::remove(spectrum().fileName); }, true, kCannotReadItem},
        {"a directory in its place",
         [this] {
             fs::remove(spectrum().fileName);
             fs::create_directory(spectrum().fileName);
         },
         true, kCannotReadItem},
        // Room for the message's saved screen, not for the load's two buffers.
        {"no memory for the load",
         [this] { platform.heap().setBudget(platform.heap().held() + 40000); }, false,
         kNoMemoryItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWith();
        c.spoil();
        const Framebuffer before = screen();
        bool opened = false;
        whenIdle({[&](HeadlessBackend& s) {
            opened = opened || windowOpen();
            test::nudge(s);
        }});
        script().pushChar('P');
        passUntilDry();
        script().setIdleHook(nullptr);
        EXPECT_FALSE(opened);
        Messages& m = app->messages();
        EXPECT_EQ(m.lastWindow(), c.ioError ? &m.ioErrorWindow() : &m.warningWindow());
        EXPECT_EQ(app->messages().lastItem(), c.item);
        EXPECT_TRUE(spectrum().loaded);
        EXPECT_TRUE(sameScreen(screen(), before));
        finish();
        fs::remove_all(spectrum().fileName);
        platform.heap().setBudget(HeapBudget::kDefaultBytes);
    }
}

}  // namespace
}  // namespace qolmar
