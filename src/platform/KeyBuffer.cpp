/*
 * Queues keystrokes in a ring and hands them out as bytes, splitting an extended key over two
 * reads by way of pendingScan_.
 */
#include "platform/KeyBuffer.h"

namespace qolmar {

bool KeyBuffer::putChar(std::uint8_t character) {
    return character != 0 && put({character, 0});
}

bool KeyBuffer::putExtended(std::uint8_t scanCode) {
    return put({0, scanCode});
}

bool KeyBuffer::put(KeyStroke k) {
    if (count_ == kCapacity)
        return false;
    // Wraps past the end: head_ 13 and count_ 4 give slot 2.
    keys_[(head_ + count_) % kCapacity] = k;
    ++count_;
    return true;
}

std::uint8_t KeyBuffer::read() {
    if (pendingScan_ >= 0) {
        const auto scan = static_cast<std::uint8_t>(pendingScan_);
        pendingScan_ = -1;
        return scan;
    }
    if (count_ == 0)
        return 0;
    const KeyStroke k = keys_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    if (k.character == 0)
        pendingScan_ = k.scanCode;
    return k.character;
}

}  // namespace qolmar
