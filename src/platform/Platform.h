// The host platform the application holds and passes down: the screen, the graphics library
// drawing on it, the backend that presents it and delivers input, sound and time, and the heap
// budget for samples and screen images. Nothing here is global, so a test builds a fresh one.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/Backend.h"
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

  private:
    HeapBudget heap_;
    Framebuffer screen_;
    Graphics graphics_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace qolmar
