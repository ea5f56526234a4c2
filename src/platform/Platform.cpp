/*
 * Builds the platform's parts and connects the backend to the screen they share.
 */
#include "platform/Platform.h"

#include <cassert>
#include <utility>

namespace qolmar {

Platform::Platform(std::unique_ptr<Backend> backend, std::size_t heapBytes)
    : heap_(heapBytes),
      graphics_(screen_),
      backend_(std::move(backend)),
      drives_(makeHostDrives()) {
    assert(backend_ != nullptr);
    // The backend gets a member's address; backend_, declared after screen_, is destroyed first.
    backend_->attachScreen(&screen_);
}

void Platform::setDrives(std::unique_ptr<DriveHost> drives) {
    assert(drives != nullptr);
    drives_ = std::move(drives);
}

}  // namespace qolmar
