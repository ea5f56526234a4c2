// Resolving the processing settings: stored parameters over the header's, the user's choices
// over both, the group delay by GRPDLY or the filter table, and every input that makes no sense
// refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "processing/DigitalFilter.h"
#include "processing/ProcessingSettings.h"

namespace qolmar {
namespace {

// The header that stored parameters are laid over. Its 5000 Hz and 100 MHz differ from the stored
// values used below, so a result shows which source it came from.
SpectrumHeader fidHeader() {
    SpectrumHeader h = SpectrumHeader::zero();
    h.ftDone = 0;
    h.size = 1024;
    h.widthHz = 5000.0;
    h.specFreq = 100.0;
    return h;
}

ParameterText text(const std::string& records) {
    ParameterText p;
    p.addText(records);
    return p;
}

// Resolves three times with growing or shrinking sources: stored records alone, the same records
// with choices on top, then neither. Each ASSERT guards the dereferences after it.
TEST(ProcessingSettings, StoredValuesOverTheHeaderAndChoicesOverBoth) {
    const ParameterText stored = text(
        "##TITLE= x\n##$SW_h= 9014.42\n##$SFO1= 500.1330885\n##$O1= 3088.5\n##$BF1= 500.13\n"
        "##$SR= 10\n##$WDW= 1\n##$LB= 0.3\n##$SI= 32768\n##$PHC0= -88.9\n##$PHC1= -65.5\n"
        "##$AQ_mod= 2\n##$GRPDLY= -1\n##$DECIM= 16\n##$DSPFVS= 10\n");
    std::string error;
    // The pairs flag is true here, yet the stored AQ_mod of 2 decides the mode and gives
    // Sequential.
    auto s = resolveSettings(stored, fidHeader(), 2048, true, {}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->mode, AcquisitionMode::Sequential);
    EXPECT_EQ(s->window, WindowKind::Exponential);
    EXPECT_DOUBLE_EQ(s->lb, 0.3);
    EXPECT_EQ(s->size, 32768);
    // Phases are stored and no choice is made, so they are used as they stand; the choice of
    // automatic phase further down overrides them.
    EXPECT_FALSE(s->autoPhase);
    EXPECT_DOUBLE_EQ(s->phc0, -88.9);
    EXPECT_DOUBLE_EQ(s->swh, 9014.42);
    EXPECT_DOUBLE_EQ(s->sf, 500.13 + 10e-6);    // BF1 + SR
    // A GRPDLY of -1 counts as absent, so DECIM 16 and DSPFVS 10 select the same table entry as in
    // the group delay test.
    EXPECT_DOUBLE_EQ(s->groupDelay, 69.53125);  // no GRPDLY: the table

    ProcessingChoices choices;
    choices.window = WindowKind::Gaussian;
    choices.lb = -2.0;
    choices.gb = 0.2;
    choices.size = 4096;
    choices.autoPhase = true;
    // Only the choices differ from the first call, so size 4096 in place of 32768 and Gaussian in
    // place of Exponential can come from nowhere else.
    s = resolveSettings(stored, fidHeader(), 2048, true, choices, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->window, WindowKind::Gaussian);
    EXPECT_DOUBLE_EQ(s->lb, -2.0);
    EXPECT_EQ(s->size, 4096);
    EXPECT_TRUE(s->autoPhase);

    // A legacy decay: nothing stored, the header's width and frequency, pairs as the spectrum
    // holds them, the next power of two, automatic phase.
    s = resolveSettings(ParameterText(), fidHeader(), 1000, true, {}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->mode, AcquisitionMode::DigitalQuadrature);
    EXPECT_DOUBLE_EQ(s->swh, 5000.0);
    EXPECT_DOUBLE_EQ(s->sf, 100.0);
    // 1000 words taken as pairs are 500 points, and the next power of two is 512.
    EXPECT_EQ(s->size, 512);
    EXPECT_TRUE(s->autoPhase);
    EXPECT_EQ(s->groupDelay, 0.0);
    // Without pairs an odd count is accepted, since each word is a point of its own; with pairs
    // the refusal test below expects an error for 1023.
    s = resolveSettings(ParameterText(), fidHeader(), 1001, false, {}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->mode, AcquisitionMode::SingleChannel);
}

TEST(ProcessingSettings, GroupDelayByParameterOrTable) {
    struct Case {
        // An empty optional stands for a parameter that is not stored, which is different from one
        // stored as 0.
        std::optional<double> grpdly, decim, dspfvs;
        double expected;
    };
    // The first row shows that a usable GRPDLY wins over the other two. The rows expecting 0.0
    // show that a failed table lookup means no delay and is not an error.
    const Case cases[] = {
        {67.9862518310547, 2218.67, 20, 67.9862518310547},  // given, fractional
        {std::nullopt, 16, 10, 69.53125},
        {std::nullopt, 32, 11, 72.75},
        {std::nullopt, 2048, 12, 72.5},
        {std::nullopt, 96, 13, 2.9947916666666667},
        {0.0, 24, 10, 61.020833333333333},  // 0 is no value
        {std::nullopt, 5, 10, 0.0},         // no such decimation
        {std::nullopt, 16, 20, 0.0},        // a firmware that states GRPDLY
        {std::nullopt, std::nullopt, std::nullopt, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(groupDelayOf(c.grpdly, c.decim, c.dspfvs), c.expected)
            << c.decim.value_or(-1) << " " << c.dspfvs.value_or(-1);
}

// Each row breaks one thing in an otherwise acceptable input and names a piece of the message, so
// a refusal for some other reason fails the test too.
TEST(ProcessingSettings, RefusesWhatMakesNoSense) {
    struct Case {
        std::string stored;
        std::int64_t words;
        bool pairs;
        ProcessingChoices choices;
        std::string reason;  // a part of the message
    };
    ProcessingChoices nanLb, badGb, badSize, hugeSize, badSsb, infPhase, gbOne;
    // NaN makes every ordered comparison false, so a range check written the wrong way round would
    // let it through.
    nanLb.lb = std::numeric_limits<double>::quiet_NaN();
    badGb.window = WindowKind::Gaussian;
    // GB is refused at 0 and at 1, the two ends of its range; the 0.2 used earlier lies inside.
    badGb.gb = 0.0;
    gbOne.window = WindowKind::Gaussian;
    gbOne.gb = 1.0;
    badSize.size = 1000;
    hugeSize.size = kMaxProcessedPoints * 2;
    badSsb.window = WindowKind::Sine;
    badSsb.ssb = -1;
    infPhase.phc0 = std::numeric_limits<double>::infinity();
    // The delay rows rest on 1024 words being 512 complex points: a delay of 600 points, or 1200
    // words, is longer than the whole decay. The AQ_mod 3 row is refused for its odd count
    // although its pairs flag is false, so the stored mode settles that as well.
    const Case cases[] = {
        {"", 0, true, {}, "0 words"},
        {"", 1, false, {}, "1 words"},
        {"", 1, true, {}, "1 words"},
        {"", 1023, true, {}, "odd number"},
        {"##$AQ_mod= 3\n", 1023, false, {}, "odd number"},
        {"##$LB= nan\n", 1024, true, {}, "LB"},
        {"##$SW_h= inf\n", 1024, true, {}, "SW_h"},
        {"##$SW_h= -5\n", 1024, true, {}, "spectral width"},
        {"##$SFO1= 0\n", 1024, true, {}, "spectrometer frequency"},
        {"##$AQ_mod= 7\n", 1024, true, {}, "AQ_mod"},
        {"##$SI= 1.5\n", 1024, true, {}, "SI"},
        {"##$SI= 4194304\n", 1024, true, {}, "SI"},
        {"##$GRPDLY= 600\n", 1024, true, {}, "group delay"},
        {"##$GRPDLY= 600\n##$AQ_mod= 2\n", 1024, true, {}, "group delay"},  // 1200 words
        {"", 1024, true, nanLb, "--lb"},
        {"", 1024, true, badGb, "GB"},
        {"", 1024, true, gbOne, "GB"},
        {"", 1024, true, badSize, "power of two"},
        {"", 1024, true, hugeSize, "beyond"},
        {"", 1024, true, badSsb, "SSB"},
        {"", 1024, true, infPhase, "phase"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto s =
            resolveSettings(text(c.stored), fidHeader(), c.words, c.pairs, c.choices, error);
        EXPECT_FALSE(s) << c.stored << " " << c.words;
        // The reason is searched for anywhere in the message, so the wording around it may change
        // freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ProcessingSettings, ParameterTextTakesTheFirstValueOfAKey) {
    // Covers CRLF and LF line ends, a key in lower case, a repeated key, an array and a number too
    // large for a double.
    const ParameterText p = text(
        "##TITLE= t\r\n##$td= 42\r\n##$TD= 7\n##$NAME= <x>\n##$ARR= (0..3)\n"
        "1 2 3 4\n##$BAD= 1e999\n");
    // The lower-case td record comes first and is found as TD; the later 7 does not replace its
    // 42.
    EXPECT_EQ(p.number("TD"), 42.0);
    EXPECT_EQ(p.text("name"), "<x>");
    EXPECT_FALSE(p.number("ARR"));
    // 1e999 overflows a double, so there is no number, yet has() still reports the key. That lets
    // a caller tell an unreadable value from a missing one.
    EXPECT_FALSE(p.number("BAD"));
    EXPECT_TRUE(p.has("BAD"));
    EXPECT_FALSE(p.has("MISSING"));
}

}  // namespace
}  // namespace qolmar
