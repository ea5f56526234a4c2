/*
 * Hands a new headless backend to the base, then keeps a typed pointer to it.
 */
#include "platform/HeadlessPlatform.h"

#include <memory>

namespace qolmar {

HeadlessPlatform::HeadlessPlatform(std::size_t heapBytes)
    : Platform(std::make_unique<HeadlessBackend>(), heapBytes),
      headless_(static_cast<HeadlessBackend*>(&backend())) {}

}  // namespace qolmar
