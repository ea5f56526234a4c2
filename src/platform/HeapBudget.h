// The program's own heap: a budget for sample blocks, transfer buffers and screen images.
// "Largest free block" is the budget minus what the program's budgeted allocations hold, so the
// reserve rules of the readers and of screen saving hold, and tests can lower the
// budget to reach every "not enough memory" path without driving the host allocator dry.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace qolmar {

class HeapBudget {
  public:
    static constexpr std::size_t kDefaultBytes = std::size_t{256} << 20;

    explicit HeapBudget(std::size_t budgetBytes = kDefaultBytes) : budget_(budgetBytes) {}
    HeapBudget(const HeapBudget&) = delete;
    HeapBudget& operator=(const HeapBudget&) = delete;

    std::size_t largestFreeBlock() const { return held_ >= budget_ ? 0 : budget_ - held_; }
    std::size_t held() const { return held_; }
    std::size_t budget() const { return budget_; }
    // A lowered budget never takes back what is already held; it only refuses new requests.
    void setBudget(std::size_t budgetBytes) { budget_ = budgetBytes; }

    // Books bytes against the budget; false (and nothing booked) when they do not fit.
    bool take(std::size_t bytes) {
        if (bytes > largestFreeBlock())
            return false;
        held_ += bytes;
        return true;
    }
    void give(std::size_t bytes) { held_ = bytes > held_ ? 0 : held_ - bytes; }

  private:
    std::size_t budget_;
    std::size_t held_ = 0;
};

// Bytes booked against a HeapBudget for memory the program holds in another form (the entries of
// the file list), given back when the booking is released or ends.
class HeapBooking {
  public:
    explicit HeapBooking(HeapBudget& heap) : heap_(&heap) {}
    HeapBooking(const HeapBooking&) = delete;
    HeapBooking& operator=(const HeapBooking&) = delete;
    ~HeapBooking() { release(); }

    // Books bytes more, leaving at least reserve bytes of the budget free; false (and nothing
    // booked) when they do not fit.
    bool grow(std::size_t bytes, std::size_t reserve) {
        const std::size_t free = heap_->largestFreeBlock();
        if (free < reserve || free - reserve < bytes || !heap_->take(bytes))
            return false;
        bytes_ += bytes;
        return true;
    }
    void release() {
        heap_->give(bytes_);
        bytes_ = 0;
    }
    std::size_t bytes() const { return bytes_; }

  private:
    HeapBudget* heap_;
    std::size_t bytes_ = 0;
};

// An array of T booked against a HeapBudget for as long as it lives. Elements start at zero
// unless the caller asks for an array it will fill completely itself.
template <typename T>
class HeapArray {
  public:
    HeapArray() = default;
    HeapArray(HeapArray&& other) noexcept { swap(other); }
    HeapArray& operator=(HeapArray&& other) noexcept {
        if (this != &other) {
            reset();
            swap(other);
        }
        return *this;
    }
    HeapArray(const HeapArray&) = delete;
    HeapArray& operator=(const HeapArray&) = delete;
    ~HeapArray() { reset(); }

    // An empty array when the budget refuses count elements.
    static HeapArray allocate(HeapBudget& heap, std::size_t count, bool zeroed = true) {
        HeapArray a;
        if (count == 0 || count > static_cast<std::size_t>(-1) / sizeof(T))
            return a;
        if (!heap.take(count * sizeof(T)))
            return a;
        a.data_.reset(zeroed ? new T[count]() : new T[count]);
        a.count_ = count;
        a.heap_ = &heap;
        return a;
    }

    void reset() {
        if (heap_ != nullptr)
            heap_->give(count_ * sizeof(T));
        data_.reset();
        count_ = 0;
        heap_ = nullptr;
    }

    explicit operator bool() const { return data_ != nullptr; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return count_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

  private:
    void swap(HeapArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(count_, other.count_);
        std::swap(heap_, other.heap_);
    }
    std::unique_ptr<T[]> data_;
    std::size_t count_ = 0;
    HeapBudget* heap_ = nullptr;
};

}  // namespace qolmar
