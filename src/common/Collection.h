// A fixed number of slots, each holding a heap copy of one item or nothing: the container of
// window groups, the pointer regions, the file browser and the parameter list.
//
// Slots 0 .. count() - 1 are in use. A slot keeps its block when an item leaves it (delete at,
// not clear), so a slot past count() may hold a stale copy or nothing; callers keep indexes below
// count(). Every operation checks its indexes: at() clamps the index into the slots, as the
// design asks, and the operations that change the collection refuse an index or a count they
// cannot honour instead of writing outside the table.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace qolmar {

template <typename T>
class Collection {
  public:
    // A collection of capacity slots, all empty; a capacity below 0 counts as 0.
    explicit Collection(int capacity)
        : capacity_(std::max(capacity, 0)), slots_(static_cast<std::size_t>(capacity_)) {}

    int capacity() const { return capacity_; }
    int count() const { return count_; }

    // Copies item into slot count() and counts it. False, nothing changed, when every slot is in
    // use.
    bool append(const T& item) {
        if (count_ >= capacity())
            return false;
        store(count_, item);
        ++count_;
        return true;
    }

    // Moves the items i .. count() - 1 one slot up and puts item at i. An index below 0 counts
    // as 0, one past count() as count() (so the item is appended). False when every slot is in use.
    bool insertAt(int i, const T& item) {
        if (count_ >= capacity())
            return false;
        i = std::clamp(i, 0, count_);
        if (!slots_[slot(count_)])
            slots_[slot(count_)] = std::make_unique<T>(item);
        for (int j = count_; j > i; --j)
            *slots_[slot(j)] = std::move(*slots_[slot(j - 1)]);
        *slots_[slot(i)] = item;
        ++count_;
        return true;
    }

    // Copies item into slot i without changing count(). False for an i outside the slots.
    bool putAt(int i, const T& item) {
        if (i < 0 || i >= capacity())
            return false;
        store(i, item);
        return true;
    }

    // The copy in slot i, i clamped to 0 .. capacity() - 1; null for an empty slot or a
    // collection without slots.
    T* at(int i) {
        if (slots_.empty())
            return nullptr;
        return slots_[slot(std::clamp(i, 0, capacity() - 1))].get();
    }
    const T* at(int i) const { return const_cast<Collection*>(this)->at(i); }

    // Moves every item after i one slot down and frees the block of the last slot in use. False
    // for an i outside 0 .. count() - 1.
    bool deleteAt(int i) {
        if (i < 0 || i >= count_)
            return false;
        for (int j = i; j + 1 < count_; ++j)
            *slots_[slot(j)] = std::move(*slots_[slot(j + 1)]);
        slots_[slot(count_ - 1)].reset();
        --count_;
        return true;
    }

    // Exchanges the blocks of slots i and j. False when either is outside the slots.
    bool swap(int i, int j) {
        if (i < 0 || j < 0 || i >= capacity() || j >= capacity())
            return false;
        std::swap(slots_[slot(i)], slots_[slot(j)]);
        return true;
    }

    // Frees every block; count() becomes 0.
    void clear() {
        for (auto& s : slots_)
            s.reset();
        count_ = 0;
    }

  private:
    static std::size_t slot(int i) { return static_cast<std::size_t>(i); }

    void store(int i, const T& item) {
        auto& s = slots_[slot(i)];
        if (s) {
            *s = item;
        } else {
            s = std::make_unique<T>(item);
        }
    }

    int capacity_;
    std::vector<std::unique_ptr<T>> slots_;
    int count_ = 0;
};

}  // namespace qolmar
