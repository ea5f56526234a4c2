// The text forms of every value type, the name tables, and reading a text back into a value.
#include "ui/ValueText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/NumberForms.h"

namespace qolmar {
namespace {

// One variable of every type a value table can refer to.
struct Variables {
    std::uint8_t byte = 0;
    std::uint16_t word = 0;
    std::int16_t integer = 0;
    std::int32_t longInt = 0;
    float single = 0;
    Real48Bytes real48{};
    double real = 0;
    std::string text;
    Bytes3 bytes3{};
    Bytes6 bytes6{};

    // The result points into this object, so it may be used only while the object lives. Types
    // that are stored alike share a variable, and the caller has to read back the same member that
    // this switch picks.
    ValueRef ref(ValueType t) {
        switch (t) {
            case ValueType::Word:
                return {t, &word};
            case ValueType::Integer:
                return {t, &integer};
            case ValueType::LongInt:
                return {t, &longInt};
            case ValueType::Single:
                return {t, &single};
            case ValueType::Real48:
                return {t, real48.data()};
            case ValueType::Double:
                return {t, &real};
            case ValueType::String:
                // This points to the std::string object itself, not to its characters, so a parse
                // can replace the whole string.
                return {t, &text};
            case ValueType::Int24:
            case ValueType::DecimalExp24:
                return {t, bytes3.data()};
            case ValueType::Float48:
                return {t, bytes6.data()};
            // Byte, Color, Switch and ExportStandard end up here, since the tables below store
            // each of them in the single byte.
            default:
                return {t, &byte};
        }
    }
};

TEST(ValueText, FormatsEveryTypeInItsWidthAndDecimals) {
    struct Case {
        ValueType type;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they get the variables as an argument.
        void (*set)(Variables&);
        int width, decimals;
        std::string expected;
    };
    const Case cases[] = {
        // Integers take W - D characters: width 6 with 3 decimals is a three-character field.
        {ValueType::Byte, [](Variables& v) { v.byte = 7; }, 6, 3, "  7"},
        {ValueType::Byte, [](Variables& v) { v.byte = 255; }, 0, 0, "255"},
        {ValueType::Word, [](Variables& v) { v.word = 65535; }, 6, 0, " 65535"},
        {ValueType::Integer, [](Variables& v) { v.integer = -5; }, 4, 0, "  -5"},
        {ValueType::LongInt, [](Variables& v) { v.longInt = -123456; }, 3, 3, "-123456"},
        {ValueType::LongInt, [](Variables& v) { v.longInt = 8192; }, 2, 5, "8192"},
        // Reals take W characters with D decimals.
        {ValueType::Single, [](Variables& v) { v.single = 1.5f; }, 6, 3, " 1.500"},
        {ValueType::Real48, [](Variables& v) { v.real48 = encodeReal48(-2.25); }, 6, 3, "-2.250"},
        {ValueType::Double, [](Variables& v) { v.real = 1640.0; }, 3, 3, "1640.000"},
        {ValueType::Double, [](Variables& v) { v.real = 400.13; }, 6, 0, "   400"},
        {ValueType::String, [](Variables& v) { v.text = "acqus"; }, 0, 0, "acqus"},
        {ValueType::String, [](Variables& v) { v.text.assign(100, 'x'); }, 0, 0,
         std::string(80, 'x')},
        {ValueType::Color, [](Variables& v) { v.byte = 15; }, 6, 3, "White"},
        {ValueType::Color, [](Variables& v) { v.byte = 12; }, 6, 3, "LightRed"},
        {ValueType::Color, [](Variables& v) { v.byte = 200; }, 6, 3, "200"},  // not a colour
        {ValueType::Switch, [](Variables& v) { v.byte = 2; }, 0, 0, "On"},
        {ValueType::Switch, [](Variables& v) { v.byte = 0; }, 0, 0, "Off"},
        {ValueType::ExportStandard, [](Variables& v) { v.byte = 1; }, 6, 3, "CALM"},
        {ValueType::ExportStandard, [](Variables& v) { v.byte = 8; }, 6, 3, "WINNMR ASCII"},
        {ValueType::ExportStandard, [](Variables& v) { v.byte = 9; }, 6, 3, "TopSpin"},
        {ValueType::ExportStandard, [](Variables& v) { v.byte = 10; }, 6, 3, "JCAMP-DX"},
        {ValueType::ExportStandard, [](Variables& v) { v.byte = 11; }, 6, 3, "11"},
        {ValueType::Int24,
         [](Variables& v) {
             v.bytes3 = {1, 2, 3};
         },
         6, 3, ""},
        {ValueType::Float48, [](Variables& v) { v.bytes6 = {1, 2, 3, 4, 5, 6}; }, 6, 3, ""},
        {ValueType::DecimalExp24,
         [](Variables& v) {
             v.bytes3 = {1, 2, 3};
         },
         6, 3, ""},
    };
    for (const Case& c : cases) {
        // Fresh variables for each row keep a value set by an earlier row from leaking into this
        // one.
        Variables v;
        c.set(v);
        // EXPECT lets the remaining rows run after a mismatch. The type number in the message
        // tells which kind of row failed.
        EXPECT_EQ(FormatValue(v.ref(c.type), c.width, c.decimals), c.expected)
            << "type " << int(c.type);
    }
    // A reference without a variable gives an empty text.
    EXPECT_EQ(FormatValue({ValueType::Double, nullptr}, 6, 3), "");
    // Written out with 3 decimals, 1e300 needs 301 digits, a point and 3 more digits, 305
    // characters in all, so this value reaches the length limit.
    double huge = 1e300;
    const std::string hugeText = FormatValue({ValueType::Double, &huge}, 6, 3);
    EXPECT_EQ(hugeText.size(), kMaxValueText);
    // Only the leading 17 digits are compared. The double nearest to 1e300 is not exactly that
    // power of ten, so digits further on are not all zero.
    EXPECT_EQ(hugeText.substr(0, 17), "10000000000000000");
    EXPECT_EQ(ColorName(0), "Black");
    // A number without a name comes back as its decimal text, also when it is negative.
    EXPECT_EQ(ColorName(-1), "-1");
    EXPECT_EQ(ExportStandardName(0), "default");
}

// The expected error is 0 on success and otherwise a position counted from 1. For "17 " it is 3,
// the trailing blank; for an empty text it is 1, one past the end. In the failing rows the
// variable must still hold its starting value.
TEST(ValueText, ParsesTextBackAndReportsWhereItFails) {
    struct Case {
        const char* text;
        ValueType type;
        int error;
        double value;  // what the variable holds afterwards (it starts at 9)
    };
    const Case cases[] = {
        {"42", ValueType::Byte, 0, 42},
        {"300", ValueType::Byte, 0, 44},  // the low 8 bits
        {"-1", ValueType::Word, 0, 65535},
        {"-1", ValueType::Integer, 0, -1},
        {"  +17", ValueType::LongInt, 0, 17},
        {"-2147483648", ValueType::LongInt, 0, -2147483648.0},
        {"2147483648", ValueType::LongInt, 10, 9},  // the digit that leaves the range
        {"17 ", ValueType::LongInt, 3, 9},          // nothing may follow the number
        {"1.5", ValueType::LongInt, 2, 9},
        {"", ValueType::LongInt, 1, 9},
        {"-", ValueType::LongInt, 2, 9},
        {"4.1", ValueType::Double, 0, 4.1},
        {".5", ValueType::Double, 0, 0.5},
        {"  -1e3", ValueType::Double, 0, -1000},
        {"1640.5h", ValueType::Double, 7, 9},
        {"4,1", ValueType::Double, 2, 9},  // a comma is no decimal separator
        {"1e", ValueType::Double, 2, 9},
        {"e5", ValueType::Double, 1, 9},
        {"1e400", ValueType::Double, 1, 9},  // beyond the range: fails at the number
        {"1e39", ValueType::Single, 1, 9},
        {"1e39", ValueType::Real48, 1, 9},  // the 6-byte real ends near 1.7e38
        {"1e38", ValueType::Real48, 0, 1e38},
        {"1e39", ValueType::Double, 0, 1e39},
        {"3.25", ValueType::Single, 0, 3.25},
        {"abc", ValueType::Color, 0, 9},  // types without a text form change nothing
    };
    for (const Case& c : cases) {
        Variables v;
        // Every numeric variable starts at 9, a value no successful row produces, so an untouched
        // variable can be told from a written one.
        v.byte = 9;
        v.word = 9;
        v.integer = 9;
        v.longInt = 9;
        v.single = 9;
        v.real48 = encodeReal48(9);
        v.real = 9;
        const ValueRef ref = v.ref(c.type);
        EXPECT_EQ(ParseValue(c.text, ref), c.error) << '"' << c.text << '"';
        // Double holds every value of the integer types, Single and Real48 exactly, so reading
        // back through it adds no error of its own.
        double got = 0;
        switch (c.type) {
            case ValueType::Word:
                got = v.word;
                break;
            case ValueType::Integer:
                got = v.integer;
                break;
            case ValueType::LongInt:
                got = v.longInt;
                break;
            case ValueType::Single:
                got = v.single;
                break;
            case ValueType::Real48:
                got = decodeReal48(v.real48.data());
                break;
            case ValueType::Double:
                got = v.real;
                break;
            // The Byte rows and the Color row are read here, matching the default branch of
            // Variables::ref.
            default:
                got = v.byte;
        }
        // The tolerance is relative because 1e38 has no exact six-byte form. For the integer rows
        // it stays far below 1, about 0.02 at 2147483648, so those must match exactly.
        EXPECT_NEAR(got, c.value, std::abs(c.value) * 1e-11) << '"' << c.text << '"';
    }

    std::string s = "old";
    // A text longer than 255 characters is cut to that length and still counts as success, unlike
    // a number out of range.
    EXPECT_EQ(ParseValue(std::string(300, 'n'), {ValueType::String, &s}), 0);
    EXPECT_EQ(s, std::string(255, 'n'));
    // Parsing into a reference without a variable reports no error.
    EXPECT_EQ(ParseValue("7", {ValueType::Double, nullptr}), 0);
}

TEST(ValueText, AValueSurvivesItsOwnTextForm) {
    // What a dialog shows (width 3, 3 decimals) reads back as the same value.
    struct Case {
        ValueType type;
        double value;
    };
    // Each value has at most three decimals, so the text form with 3 decimals drops nothing from
    // it.
    const Case cases[] = {{ValueType::LongInt, -8192},
                          {ValueType::Double, 400.132},
                          {ValueType::Single, 0.5},
                          {ValueType::Real48, -1234.5}};
    for (const Case& c : cases) {
        Variables v;
        // All four variables are filled whatever the type of the row. The cast turns 400.132 into
        // 400 here, which does no harm because only the member chosen by c.type is formatted.
        v.longInt = static_cast<std::int32_t>(c.value);
        v.real = c.value;
        v.single = static_cast<float>(c.value);
        v.real48 = encodeReal48(c.value);
        const std::string text = FormatValue(v.ref(c.type), 3, 3);
        // The text is read into a second set of variables that starts at zero, so the original
        // value cannot make the comparison pass.
        Variables back;
        // ASSERT ends the test here, since comparing texts means nothing once the parse has
        // failed.
        ASSERT_EQ(ParseValue(text, back.ref(c.type)), 0) << text;
        // Texts are compared and not the stored numbers, so the check is the same for all four
        // types and needs no tolerance.
        EXPECT_EQ(FormatValue(back.ref(c.type), 3, 3), text);
    }
}

}  // namespace
}  // namespace qolmar
