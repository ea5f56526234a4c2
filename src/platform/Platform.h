// The host platform the application holds and passes down: the screen, the graphics library
// drawing on it, the backend that presents it and delivers input, sound and time, the heap budget
// for samples and screen images, and the drives the file list offers. Nothing here is global, so a
// test builds a fresh one (and may give it drives of its own).
#pragma once

#include <cstddef>
#include <memory>

#include "platform/Backend.h"
#include "platform/Drives.h"
#include "platform/Framebuffer.h"
#include "platform/Graphics.h"
#include "platform/HeapBudget.h"

namespace qolmar {

class Platform {
  public:
    // backend must not be null. The graphics mode starts closed: the program opens it with
    // graphics().initGraph().
    explicit Platform(std::unique_ptr<Backend> backend,
                      std::size_t heapBytes = HeapBudget::kDefaultBytes);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    Framebuffer& screen() { return screen_; }
    Graphics& graphics() { return graphics_; }
    Backend& backend() { return *backend_; }
    HeapBudget& heap() { return heap_; }
    // The host's drives unless replaced; drives must not be null.
    const DriveHost& drives() const { return *drives_; }
    void setDrives(std::unique_ptr<DriveHost> drives);

  private:
    HeapBudget heap_;
    Framebuffer screen_;
    Graphics graphics_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<DriveHost> drives_;
};

}  // namespace qolmar
