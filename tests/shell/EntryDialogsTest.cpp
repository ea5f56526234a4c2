#include "shell/EntryDialogs.h"

#include <gtest/gtest.h>

#include <limits>

#include "ui/ToolkitFixture.h"

namespace qolmar {
namespace {

class EntryDialogsTest : public test::ToolkitTest {
  protected:
    void SetUp() override {
        addScreenRegions();
        paintBackground();
    }
    EntryDialogs dialogs{toolkit};
};

TEST_F(EntryDialogsTest, TextEntryStoresWhatParsesAndRestoresTheScreen) {
    const Framebuffer before = screen();
    struct Case {
        const char* typed;  // then Enter, or Esc when esc
        bool esc;
        std::uint8_t key;
        double value;
    };
    const Case cases[] = {
        {"12.5", false, 13, 12.5}, {"99", true, 27, 3.0},  // Esc keeps the value
        {"abc", false, 27, 3.0},                           // not a number
        {"1,5", false, 27, 3.0},                           // a comma is not a decimal point
        {"", false, 13, 3.0},  // Enter at once keeps the value's own text
    };
    for (const Case& c : cases) {
        double v = 3.0;
        script().pushText(c.typed);
        script().pushChar(c.esc ? kKeyEsc : kKeyEnter);
        EXPECT_EQ(dialogs.TextEntry(ValueRef{ValueType::Double, &v}, "Value", 3, 100, 100), c.key)
            << c.typed;
        EXPECT_EQ(v, c.value) << c.typed;
        EXPECT_TRUE(test::sameScreen(screen(), before)) << c.typed;
    }
}

TEST_F(EntryDialogsTest, ALongFileNameIsKeptWhole) {
    const std::string original = "/data/" + std::string(90, 'n') + "/spectrum.1r";
    std::string name = original;
    // With the path limit as its maximum the dialog edits the whole name.
    script().pushChar(kKeyEnter);
    EXPECT_EQ(dialogs.TextEntry(ValueRef{ValueType::String, &name}, "Export", 3, 100, 100, 255),
              13);
    EXPECT_EQ(name, original);

    // With the short default limit the editor cuts it, and Esc gives the whole name back.
    script().pushChar(kKeyEsc);
    EXPECT_EQ(dialogs.TextEntry(ValueRef{ValueType::String, &name}, "Export", 3, 100, 100), 27);
    EXPECT_EQ(name, original);
}

TEST_F(EntryDialogsTest, NumberEntryTakesTheUnitLetterAndConverts) {
    const Framebuffer before = screen();
    struct Case {
        const char* typed;
        std::uint8_t key;
        float hz;  // stored result, Hz
    };
    // 400 MHz; given 4.0 ppm, shown in ppm, wanted in Hz.
    const Case cases[] = {
        {"4.1", 13, 1640.0f},      // ppm, the shown unit, converted
        {"1640.5h", 13, 1640.5f},  // H: taken in Hz, stored as typed
        {"4.1hp", 13, 1640.0f},    // P wins over H
        {"4,1", 27, -1.0f},        // comma refused
        {"hp", 27, -1.0f},         // no number left
    };
    for (const Case& c : cases) {
        float stored = 4.0f;
        script().pushText(c.typed);
        script().pushChar(kKeyEnter);
        const std::uint8_t key = dialogs.NumberEntry(
            ValueRef{ValueType::Single, &stored}, "Reference Point Offset", 150, 100, 400.0,
            FrequencyUnit::Ppm, FrequencyUnit::Ppm, FrequencyUnit::Hz);
        EXPECT_EQ(key, c.key) << c.typed;
        EXPECT_FLOAT_EQ(stored, c.key == 13 ? c.hz : 4.0f) << c.typed;
        EXPECT_TRUE(test::sameScreen(screen(), before)) << c.typed;
    }
    EXPECT_DOUBLE_EQ(dialogs.ppm, 4.0);
    EXPECT_DOUBLE_EQ(dialogs.hz, 1600.0);
}

TEST_F(EntryDialogsTest, ConvertedValuesAreRoundedToThreeDecimals) {
    double stored = 0.0;
    script().pushText("1.23456");
    script().pushChar(kKeyEnter);
    ASSERT_EQ(dialogs.NumberEntry(ValueRef{ValueType::Double, &stored}, "t", 150, 100, 400.13,
                                  FrequencyUnit::Hz, FrequencyUnit::Ppm, FrequencyUnit::Hz),
              13);
    EXPECT_DOUBLE_EQ(stored, 493.984);  // 1.23456 x 400.13 = 493.98449..., three decimals
    script().pushText("1.23456h");
    script().pushChar(kKeyEnter);
    ASSERT_EQ(dialogs.NumberEntry(ValueRef{ValueType::Double, &stored}, "t", 150, 100, 400.13,
                                  FrequencyUnit::Hz, FrequencyUnit::Ppm, FrequencyUnit::Hz),
              13);
    EXPECT_DOUBLE_EQ(stored, 1.23456);  // typed in the result unit: as typed
}

TEST_F(EntryDialogsTest, NumbersThatDoNotFitTheirTypeAreRefused) {
    // The script types at most 14 keys at once: the keyboard holds 15.
    std::int32_t size = 8192;
    script().pushText("99999999999");
    script().pushChar(kKeyEnter);
    EXPECT_EQ(dialogs.TextEntry(ValueRef{ValueType::LongInt, &size}, "SPSIZE", 3, 100, 100), 27);
    EXPECT_EQ(size, 8192);

    float single = 1.0f;  // 999999999 ppm at 10^30 MHz is beyond a single
    script().pushText("999999999");
    script().pushChar(kKeyEnter);
    EXPECT_EQ(dialogs.NumberEntry(ValueRef{ValueType::Single, &single}, "t", 150, 100, 1e30,
                                  FrequencyUnit::Hz, FrequencyUnit::Ppm, FrequencyUnit::Hz),
              27);
    EXPECT_EQ(single, 1.0f);
}

TEST_F(EntryDialogsTest, AConversionWithoutAFrequencyIsRefused) {
    double nothing = 1.0;  // a frequency of 0 gives no ppm at all: refused, not infinite
    script().pushText("5");
    script().pushChar(kKeyEnter);
    EXPECT_EQ(dialogs.NumberEntry(ValueRef{ValueType::Double, &nothing}, "t", 150, 100, 0.0,
                                  FrequencyUnit::Hz, FrequencyUnit::Hz, FrequencyUnit::Ppm),
              27);
    EXPECT_EQ(nothing, 1.0);
}

}  // namespace
}  // namespace qolmar
