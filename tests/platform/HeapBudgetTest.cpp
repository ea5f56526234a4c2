/*
 * Exercises a byte budget and the typed arrays that draw on it. An array books its size in bytes
 * when allocated, the booking follows it through a move, and it returns when the array is reset or
 * destroyed.
 */
#include "platform/HeapBudget.h"

#include <gtest/gtest.h>

namespace qolmar {
namespace {

TEST(HeapBudget, ArraysBookAndReturnTheirBytes) {
    HeapBudget heap(1000);
    {
        auto a = HeapArray<std::int16_t>::allocate(heap, 300);
        ASSERT_TRUE(a);
        EXPECT_EQ(heap.largestFreeBlock(), 400u);
        EXPECT_EQ(a[299], 0);  // elements start at zero
        // 300 two-byte elements took 600 of the 1000 bytes, so 201 more need 402 and miss the 400
        // left by two.
        auto refused = HeapArray<std::int16_t>::allocate(heap, 201);
        EXPECT_FALSE(refused);
        EXPECT_EQ(heap.largestFreeBlock(), 400u);
        auto moved = std::move(a);
        EXPECT_EQ(heap.largestFreeBlock(), 400u);
    }
    EXPECT_EQ(heap.largestFreeBlock(), 1000u);
}

TEST(HeapBudget, LoweredBudgetRefusesNewRequestsOnly) {
    HeapBudget heap(1000);
    auto a = HeapArray<std::uint8_t>::allocate(heap, 600);
    heap.setBudget(500);
    EXPECT_EQ(heap.largestFreeBlock(), 0u);
    EXPECT_FALSE(HeapArray<std::uint8_t>::allocate(heap, 1));
    a.reset();
    EXPECT_EQ(heap.largestFreeBlock(), 500u);
    EXPECT_FALSE(HeapArray<std::uint64_t>::allocate(heap, SIZE_MAX / 4));  // no size overflow
}

}  // namespace
}  // namespace qolmar
