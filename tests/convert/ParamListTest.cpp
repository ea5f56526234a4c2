/*
 * Checks a list of limited size that stays sorted by name and holds a number or a text under each
 * name. The tests fill a list, then read it back by name, by index or as stored bytes, so order,
 * lookup and conversion are checked together. Two limits recur: long names and texts are cut, and
 * a full list drops new names while existing ones still take values. The last test covers
 * OwnParameters, which adds to a list it is given, yields to names already there and keeps places
 * free for later ones.
 */
#include "convert/ParamList.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qolmar {
namespace {

// Collects the names in index order, so one comparison with a literal vector checks order,
// uniqueness and count.
std::vector<std::string> names(const ParamList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.entryAt(i)->name);
    return out;
}

TEST(ParamList, KeepsNamesSortedByteByByteAndUnique) {
    ParamList list;
    for (const char* name :
         {"size", "Hz per point", "width Hz", "size", "width PPM", "\xE9t\xE9", "width", "FT done"})
        list.SetNumber(name, 1.0);
    // Eight names go in and seven come out, since "size" is given twice. Bytes compare as
    // unsigned: capitals (F is 0x46) precede small letters, the prefix "width" precedes "width
    // Hz", and 0xE9 comes last, where a signed comparison would put it first.
    EXPECT_EQ(names(list), (std::vector<std::string>{"FT done", "Hz per point", "size", "width",
                                                     "width Hz", "width PPM", "\xE9t\xE9"}));
    list.SetNumber("size", 8192.0);
    EXPECT_EQ(list.count(), 7);
    EXPECT_EQ(list.Number("size"), 8192.0);
}

TEST(ParamList, ANameWithATrailingBlankIsAnotherEntry) {
    ParamList list;
    list.SetNumber("internal flag", 20.0);
    list.SetNumber("internal flag ", 0.5);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.Number("internal flag"), 20.0);
    EXPECT_EQ(list.Number("internal flag "), 0.5);
    // A name that is a prefix of another sorts before it, so the plain name has index 0 and the
    // one with the blank index 1. Trimming blanks in Find would merge the two.
    const auto at = list.Find("internal flag ");
    EXPECT_TRUE(at.found);
    EXPECT_EQ(at.index, 1);
    const auto plain = list.Find("internal flag");
    EXPECT_TRUE(plain.found);
    EXPECT_EQ(plain.index, 0);
    EXPECT_FALSE(list.Find("internal flag  ").found);
}

TEST(ParamList, FindGivesTheInsertionPlace) {
    ParamList list;
    const auto empty = list.Find("size");
    EXPECT_EQ(empty.index, 0);
    EXPECT_FALSE(empty.found);
    list.SetNumber("b", 1.0);
    list.SetNumber("d", 1.0);
    struct Case {
        const char* name;
        int index;
        bool found;
    };
    // With "b" at 0 and "d" at 1, a missing name gets the index at which inserting it keeps the
    // order: "c" gives 1, and "e" gives 2, which equals the count and is no entry's index.
    const Case cases[] = {
        {"a", 0, false}, {"b", 0, true}, {"c", 1, false}, {"d", 1, true}, {"e", 2, false}};
    for (const Case& c : cases) {
        const auto at = list.Find(c.name);
        EXPECT_EQ(at.index, c.index) << c.name;
        EXPECT_EQ(at.found, c.found) << c.name;
    }
}

TEST(ParamList, NamesAreCutToTwentyCharacters) {
    ParamList list;
    list.SetNumber("a parameter name that is long", 3.0);
    EXPECT_EQ(list.entryAt(0)->name, "a parameter name tha");
    // The lookup cuts its argument too, so this different name, equal in its first 20 characters,
    // reaches the same entry.
    EXPECT_EQ(list.Number("a parameter name that differs"), 3.0);
}

TEST(ParamList, GetConvertsAndLeavesTheTargetOfAMissingName) {
    ParamList list;
    list.SetNumber("x", -3.0);
    std::array<std::uint8_t, 8> target;
    // The 0xAA filler shows which bytes Get writes: the Byte result changes target[0] alone, and
    // -3.0 arrives as 3 because a negative byte is made positive.
    target.fill(0xAA);
    EXPECT_TRUE(list.Get("x", ValueType::Byte, target));
    EXPECT_EQ(target[0], 3);
    EXPECT_EQ(target[1], 0xAA);
    target.fill(0xAA);
    EXPECT_FALSE(list.Get("y", ValueType::Double, target));
    EXPECT_EQ(target[0], 0xAA);
    // Set from a stored form converts it.
    const std::uint8_t word[] = {0xFF, 0xFF};
    list.Set(ByteView(word, 2), "w", ValueType::Integer);
    EXPECT_EQ(list.Number("w"), 65535.0);
}

TEST(ParamList, UpdateTouchesOnlyExistingNames) {
    ParamList list;
    list.UpdateNumber("size", 5.0);
    EXPECT_EQ(list.count(), 0);
    list.SetNumber("size", 4.0);
    // The number passes through the given type before it is kept, so 5.7 is rounded as a LongInt
    // and reads back as 6.0.
    list.UpdateNumber("size", 5.7, ValueType::LongInt);
    EXPECT_EQ(list.Number("size"), 6.0);
}

TEST(ParamList, GetAtClampsTheIndex) {
    ParamList list;
    std::string name = "unchanged";
    std::array<std::uint8_t, 8> value{};
    // An empty list has no entry to clamp to, so the name must stay as it was.
    list.GetAt(0, ValueType::Double, name, 20, value);
    EXPECT_EQ(name, "unchanged");
    list.SetNumber("alpha", 1.0);
    list.SetNumber("beta", 2.0);
    // Index 7 clamps to 1, the last of two entries. The argument 3 limits the returned name, and
    // the LongInt is stored low byte first, so value[0] holds the 2.
    list.GetAt(7, ValueType::LongInt, name, 3, value);
    EXPECT_EQ(name, "bet");
    EXPECT_EQ(value[0], 2);
    list.GetAt(-2, ValueType::LongInt, name, 20, value);
    EXPECT_EQ(name, "alpha");
}

TEST(ParamList, AFullListDropsNewNames) {
    ParamList list(3);
    for (const char* name : {"a", "b", "c", "d"})
        list.SetNumber(name, 1.0);
    EXPECT_EQ(list.count(), 3);
    EXPECT_FALSE(list.Number("d"));
    list.SetNumber("a", 9.0);  // an existing name still takes its value
    EXPECT_EQ(list.Number("a"), 9.0);
}

TEST(ParamList, AnEntryHoldsANumberOrATextAndSettingANameReplacesEither) {
    ParamList list;
    list.SetText("PULPROG", "<zg30>");
    list.SetNumber("NS", 8.0);
    EXPECT_EQ(list.Text("PULPROG"), "<zg30>");
    std::array<std::uint8_t, 8> target;
    target.fill(0xAA);
    EXPECT_FALSE(list.Get("PULPROG", ValueType::Double, target));  // no number to convert
    EXPECT_EQ(target[0], 0xAA);
    EXPECT_FALSE(list.Number("PULPROG"));
    EXPECT_FALSE(list.Text("NS"));
    std::string name;
    // GetAt still gives the name of a text entry but leaves the value bytes alone, so the 0xAA
    // filler from above must survive.
    list.GetAt(1, ValueType::Double, name, 20, target);  // "NS", then "PULPROG"
    EXPECT_EQ(name, "PULPROG");
    EXPECT_EQ(target[0], 0xAA);

    list.SetText("PULPROG", "<zgpr>");
    list.SetText("NS", "<eight>");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.Text("PULPROG"), "<zgpr>");
    EXPECT_EQ(list.Text("NS"), "<eight>");
    EXPECT_FALSE(list.Number("NS"));
    // The entry exists, which is enough for UpdateNumber: the number takes the place of the text.
    list.UpdateNumber("PULPROG", 3.0);
    EXPECT_EQ(list.Number("PULPROG"), 3.0);
    EXPECT_FALSE(list.Text("PULPROG"));
    EXPECT_EQ(names(list), (std::vector<std::string>{"NS", "PULPROG"}));

    // Names are cut as for numbers, texts to 255 characters.
    list.SetText("a text parameter's long name", std::string(300, 'x'));
    EXPECT_EQ(list.Text("a text parameter's l"), std::string(255, 'x'));
}

TEST(ParamList, AFullListDropsNewTextsAsItDropsNumbers) {
    ParamList list;
    for (int i = 0; i < ParamList::kCapacity; ++i)
        list.SetNumber("n" + std::to_string(1000 + i), i);
    // "S" sorts before "n", so this text would belong at index 0; the full list must refuse it
    // rather than push another entry out.
    list.SetText("SOLVENT", "<CDCl3>");
    EXPECT_EQ(list.count(), ParamList::kCapacity);
    EXPECT_FALSE(list.Find("SOLVENT").found);
    list.SetText("n1000", "<now a text>");
    EXPECT_EQ(list.Text("n1000"), "<now a text>");
    EXPECT_EQ(list.count(), ParamList::kCapacity);
}

TEST(OwnParameters, TakeNoNameThereAndLeaveTheRoomARunNeeds) {
    ParamList list;
    list.SetNumber("size", 1024.0);
    OwnParameters own(list);
    own.Number("size", 5.0);  // the reader's value stays
    own.Text("PULPROG", "<zg30>");
    own.Text("PULPROG", "<zgpr>");             // the first of a label wins
    own.Text("a label of twenty-one", "<x>");  // cut, it would name another parameter
    own.Text("TI", std::string(ParamList::kTextLength + 1, 'x'));  // cut, another text
    EXPECT_EQ(list.Number("size"), 1024.0);
    EXPECT_EQ(list.Text("PULPROG"), "<zg30>");
    // The entries are "size" and the first "PULPROG". The overlong label and text were left out
    // whole, where SetText would have cut them.
    EXPECT_EQ(list.count(), 2);

    // However many a file holds, the names a run gives still find room.
    for (int i = 0; i < 500; ++i) {
        own.Number("N" + std::to_string(1000 + i), i);
        own.Text("T" + std::to_string(1000 + i), "<t>");
    }
    // "size" plus kCapacity - kSystemNames entries added through own, "PULPROG" among them. That
    // leaves kSystemNames - 1 places, which the next loop fills exactly.
    EXPECT_EQ(list.count(), ParamList::kCapacity - ParamList::kSystemNames + 1);
    for (int i = 0; i < ParamList::kSystemNames - 1; ++i)
        list.SetNumber("derived " + std::to_string(i), 1.0);
    EXPECT_EQ(list.count(), ParamList::kCapacity);
    EXPECT_EQ(list.Number("derived 0"), 1.0);
}

}  // namespace
}  // namespace qolmar
