#include "platform/Platform.h"

#include <cassert>
#include <utility>

namespace qolmar {

Platform::Platform(std::unique_ptr<Backend> backend, std::size_t heapBytes)
    : heap_(heapBytes), graphics_(screen_), backend_(std::move(backend)) {
    assert(backend_ != nullptr);
    backend_->attachScreen(&screen_);
}

}  // namespace qolmar
