// The common frame of a reader test: a temporary directory, a heap budget and a Spectrum
// initialised as the program's start-up does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/HeapBudget.h"
#include "spectrum/Spectrum.h"
#include "support/TempDir.h"

namespace qolmar::test {

class ReaderFixture : public ::testing::Test {
  protected:
    TempDir dir;
    HeapBudget heap;
    Spectrum s{heap};

    void SetUp() override { s.init(138, 240, 499, 15, 306, 180.0f, 1, 2, 3); }

    // What a failed load leaves: nothing loaded, no sample, no memory held.
    void expectEmpty(const std::string& what) const {
        EXPECT_FALSE(s.loaded) << what;
        EXPECT_EQ(s.storedSamples(), 0u) << what;
        EXPECT_EQ(s.blockCount, 0) << what;
        EXPECT_EQ(heap.held(), 0u) << what;
        EXPECT_EQ(s.statusText(), "no spectrum in RAM") << what;
    }
};

}  // namespace qolmar::test
