// A platform on a fresh headless backend: the usual start of a test or of command-line rendering.
#pragma once

#include <cstddef>

#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

namespace qolmar {

class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(std::size_t heapBytes = HeapBudget::kDefaultBytes);

    // The same backend as backend(), with its script, clock and logs.
    HeadlessBackend& headless() { return *headless_; }

  private:
    HeadlessBackend* headless_;
};

}  // namespace qolmar
