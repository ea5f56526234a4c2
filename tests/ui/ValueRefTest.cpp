// Value tables and their packed form, which is the layout of the settings file.
#include "ui/ValueRef.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qolmar {
namespace {

// The twelve settings with their defaults and the browsed directory C:\DATA.
struct Settings {
    std::uint8_t spectrumColor = 3;
    std::array<std::uint8_t, 3> colors = {5, 2, 14};  // cursor, scale, mark: one stride apart
    std::array<std::uint16_t, 2> delays = {200, 300};
    std::string sortName = "Name";
    std::uint8_t exportStandard = 1;
    std::uint8_t sortCode = 1;
    std::uint16_t axisRow = 292;
    std::uint8_t axisUnit = 1;
    std::string path = "C:\\DATA";

    // The refs point into this object, so unpacking through the table writes the members directly
    // and the object must outlive the table. The push order is the byte order of the packed form:
    // one colour, three colours, two words and six single entries make twelve values, and moving
    // an entry changes the layout.
    std::vector<ValueRef> table() {
        std::vector<ValueRef> t = {{ValueType::Color, &spectrumColor}};
        // Stride 1 and count 3 step through the array a byte at a time, giving three one-byte
        // entries.
        for (const ValueRef& r : ValueTable(colors.data(), ValueType::Color, 1, 3))
            t.push_back(r);
        for (const ValueRef& r : ValueTable(std::span<std::uint16_t>(delays), ValueType::Word))
            t.push_back(r);
        t.push_back({ValueType::String, &sortName});
        t.push_back({ValueType::ExportStandard, &exportStandard});
        t.push_back({ValueType::Byte, &sortCode});
        t.push_back({ValueType::Word, &axisRow});
        t.push_back({ValueType::Byte, &axisUnit});
        t.push_back({ValueType::String, &path});
        return t;
    }
};

// Words are stored low byte first, strings as a length byte and then their characters. So 0xC8
// 0x00 is 200, 0x2C 0x01 is 300, and 0x04 precedes the four letters of "Name". The path starts at
// offset 18 with length 7 and ends the 26 bytes.
const std::vector<std::uint8_t> kDefaultSettings = {
    0x03, 0x05, 0x02, 0x0E, 0xC8, 0x00, 0x2C, 0x01, 0x04, 0x4E, 0x61, 0x6D, 0x65,
    0x01, 0x01, 0x24, 0x01, 0x01, 0x07, 0x43, 0x3A, 0x5C, 0x44, 0x41, 0x54, 0x41};

TEST(ValueRef, TheSettingsPackIntoTheirFileLayoutAndBack) {
    Settings defaults;
    EXPECT_EQ(PackValues(defaults.table()), kDefaultSettings);

    Settings read;
    read.spectrumColor = 0;
    read.delays = {0, 0};
    // Longer than the stored "Name", so unpacking has to shorten the string too; a leftover tail
    // would change the length byte when the table is packed again.
    read.sortName = "Extension";
    read.path = "somewhere else entirely";
    const UnpackResult r =
        UnpackValues(ByteView(kDefaultSettings.data(), kDefaultSettings.size()), read.table());
    EXPECT_EQ(r.values, 12u);
    EXPECT_EQ(r.bytes, kDefaultSettings.size());
    EXPECT_EQ(PackValues(read.table()), kDefaultSettings);
}

TEST(ValueRef, ACutBufferStopsBeforeTheValueItCannotHold) {
    struct Case {
        std::size_t length;  // bytes of the default settings that are there
        std::size_t values;  // values taken
    };
    // The first four values take a byte each, so 5 bytes hold them and only half of the first
    // word. The sort name occupies offsets 8 to 12: with 12 bytes its last character is missing
    // and six values are taken, with 13 it is the seventh. The path needs all 26.
    const Case cases[] = {{0, 0}, {5, 4}, {6, 5}, {12, 6}, {13, 7}, {25, 11}, {26, 12}};
    for (const Case& c : cases) {
        Settings s;
        s.axisUnit = 77;
        s.path = "kept";
        s.sortName = "kept";
        const UnpackResult r = UnpackValues(ByteView(kDefaultSettings.data(), c.length), s.table());
        EXPECT_EQ(r.values, c.values) << c.length;
        EXPECT_LE(r.bytes, c.length);
        if (c.values < 12) {
            EXPECT_EQ(s.path, "kept") << c.length;
        }
        if (c.values < 7) {
            EXPECT_EQ(s.sortName, "kept") << c.length;
        }
    }
    // A length byte that runs past the end of the buffer.
    std::vector<std::uint8_t> bad = {0xFF, 'a', 'b'};
    std::string text = "kept";
    const ValueRef ref{ValueType::String, &text};
    // The length byte announces 255 characters but two follow. The string must be refused before
    // anything is assigned, leaving both the count at zero and the text unchanged.
    EXPECT_EQ(UnpackValues(ByteView(bad.data(), bad.size()), {&ref, 1}).values, 0u);
    EXPECT_EQ(text, "kept");
}

TEST(ValueRef, EveryStoredFormPacksInItsSizeAndComesBack) {
    std::int16_t integer = -2;
    std::int32_t longInt = -70000;
    float single = 1.25f;
    double real = -0.001;
    Bytes3 int24 = {1, 2, 3};
    Bytes6 float48 = {1, 2, 3, 4, 5, 6};
    Real48Bytes real48 = {0x81, 0, 0, 0, 0, 0};
    std::string longText(300, 'q');
    // The order fixes the offsets checked below: the numbers and byte arrays fill 0 to 32, the
    // string's length byte is at 33, and its characters run from 34 to 288.
    const std::vector<ValueRef> table = {
        {ValueType::Integer, &integer},     {ValueType::LongInt, &longInt},
        {ValueType::Single, &single},       {ValueType::Double, &real},
        {ValueType::Int24, int24.data()},   {ValueType::Float48, float48.data()},
        {ValueType::Real48, real48.data()}, {ValueType::String, &longText},
        {ValueType::Double, nullptr}};
    const std::vector<std::uint8_t> bytes = PackValues(table);
    // The string counts 256, its length byte plus 255 characters. The entry with a null pointer
    // still takes the 8 bytes of a Double, so a missing variable doesn't shift what follows it.
    EXPECT_EQ(bytes.size(), 2 + 4 + 4 + 8 + 3 + 6 + 6 + 256 + 8u);
    // -2 is 0xFFFE in 16 bits, low byte first.
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[33], 255);  // a string longer than 255 keeps its first 255 characters

    const std::vector<std::uint8_t> zeros(bytes.size(), 0);
    // Clears the variables first, so the values found after the second unpacking must have come
    // from the bytes. Here the string is a lone zero length byte, so fewer bytes are used than the
    // buffer holds.
    UnpackValues(ByteView(zeros.data(), zeros.size()), table);
    EXPECT_EQ(longInt, 0);
    EXPECT_EQ(longText, "");
    // The null entry is counted as well, although there is nowhere to store its value.
    EXPECT_EQ(UnpackValues(ByteView(bytes.data(), bytes.size()), table).values, table.size());
    EXPECT_EQ(integer, -2);
    EXPECT_EQ(longInt, -70000);
    EXPECT_EQ(single, 1.25f);
    EXPECT_EQ(real, -0.001);
    EXPECT_EQ(float48, (Bytes6{1, 2, 3, 4, 5, 6}));
    // The 45 characters beyond 255 are lost in packing and don't return.
    EXPECT_EQ(longText, std::string(255, 'q'));
}

TEST(ValueRef, IntegerVariablesAreReadAndSetWithinTheirTypes) {
    std::uint8_t colour = 7;
    std::uint16_t word = 65535;
    std::int16_t integer = -3;
    std::int32_t longInt = -70000;
    std::string text = "Name";
    double real = 1.5;
    struct Case {
        ValueRef ref;
        std::optional<std::int64_t> value;  // what IntegerValue gives
        // 64 bits wide, so that a limit such as 2147483648, one above the largest LongInt, can be
        // passed in and refused rather than wrapped.
        std::int64_t fits;                  // stored by SetIntegerValue
        std::int64_t doesNotFit;            // refused
    };
    const Case cases[] = {
        {{ValueType::Color, &colour}, 7, 255, 256},
        {{ValueType::Word, &word}, 65535, 0, -1},
        {{ValueType::Integer, &integer}, -3, -32768, 32768},
        {{ValueType::LongInt, &longInt}, -70000, 2147483647, 2147483648},
        {{ValueType::String, &text}, 4, 0, 0},  // a string's length; never set this way
        {{ValueType::Double, &real}, std::nullopt, 0, 0},
        {{ValueType::Byte, nullptr}, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ref.type));
        EXPECT_EQ(IntegerValue(c.ref), c.value);
        // Zero would fit any integer, so a refusal here is due to the type or the null pointer,
        // not the range. A string can be read as its length but not set.
        if (!c.value || c.ref.type == ValueType::String) {
            EXPECT_FALSE(SetIntegerValue(c.ref, 0));
            continue;
        }
        // The refusal comes first, while the variable still holds its starting value; after the
        // accepted store the comparison with c.value would no longer hold.
        EXPECT_FALSE(SetIntegerValue(c.ref, c.doesNotFit));
        EXPECT_EQ(IntegerValue(c.ref), c.value);  // a refused value changes nothing
        EXPECT_TRUE(SetIntegerValue(c.ref, c.fits));
        EXPECT_EQ(IntegerValue(c.ref), c.fits);
    }
}

}  // namespace
}  // namespace qolmar
