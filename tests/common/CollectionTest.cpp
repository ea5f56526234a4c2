// The fixed-slot container: its operations, and indexes and counts it cannot honour.
#include "common/Collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qolmar {
namespace {

std::vector<std::string> items(const Collection<std::string>& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.count(); ++i)
        out.push_back(*c.at(i));
    return out;
}

TEST(Collection, AppendInsertDeleteSwapAndClear) {
    Collection<std::string> c(5);
    EXPECT_EQ(c.capacity(), 5);
    EXPECT_TRUE(c.append("b"));
    EXPECT_TRUE(c.append("d"));
    EXPECT_TRUE(c.insertAt(0, "a"));
    EXPECT_TRUE(c.insertAt(2, "c"));
    EXPECT_TRUE(c.insertAt(99, "e"));  // past the count: appended
    EXPECT_EQ(items(c), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(c.append("f"));  // full: refused, nothing written past the slots
    EXPECT_FALSE(c.insertAt(0, "f"));
    EXPECT_EQ(c.count(), 5);

    EXPECT_TRUE(c.deleteAt(1));
    EXPECT_EQ(items(c), (std::vector<std::string>{"a", "c", "d", "e"}));
    EXPECT_EQ(c.at(4), nullptr);  // the freed last slot
    EXPECT_TRUE(c.swap(0, 3));
    EXPECT_EQ(items(c), (std::vector<std::string>{"e", "c", "d", "a"}));
    EXPECT_TRUE(c.putAt(1, "C"));
    EXPECT_EQ(items(c), (std::vector<std::string>{"e", "C", "d", "a"}));

    c.clear();
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(c.at(0), nullptr);
    EXPECT_TRUE(c.append("again"));
    EXPECT_EQ(items(c), (std::vector<std::string>{"again"}));
}

TEST(Collection, IndexesOutsideTheSlotsAreClampedOrRefused) {
    Collection<int> c(3);
    c.append(10);
    c.append(20);
    EXPECT_EQ(*c.at(-4), 10);  // clamped to slot 0
    EXPECT_EQ(c.at(2), nullptr);
    EXPECT_EQ(c.at(1000), nullptr);  // clamped to the last slot, still empty
    c.putAt(2, 30);                  // a slot past the count holds a copy, uncounted
    EXPECT_EQ(*c.at(1000), 30);
    EXPECT_EQ(c.count(), 2);

    EXPECT_FALSE(c.deleteAt(2));
    EXPECT_FALSE(c.deleteAt(-1));
    EXPECT_FALSE(c.putAt(3, 1));
    EXPECT_FALSE(c.putAt(-1, 1));
    EXPECT_FALSE(c.swap(0, 3));
    EXPECT_EQ(c.count(), 2);

    Collection<int> none(0);
    EXPECT_EQ(none.at(0), nullptr);
    EXPECT_FALSE(none.append(1));
    Collection<int> negative(-5);
    EXPECT_EQ(negative.capacity(), 0);
}

}  // namespace
}  // namespace qolmar
