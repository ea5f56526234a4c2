// The keyboard buffer of a windowed backend, standing in for the BIOS one: up to 15 keystrokes,
// each a character or an extended key, read back as the run-time's byte stream (an extended key
// gives 0, then its scan code). A keystroke that finds the buffer full is lost, as on the PC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qolmar {

class KeyBuffer {
  public:
    static constexpr std::size_t kCapacity = 15;

    // Each returns false, and drops the key, when the buffer is full. A character of 0 is not a
    // key and is dropped too.
    bool putChar(std::uint8_t character);
    bool putExtended(std::uint8_t scanCode);

    // True when a byte of the stream is waiting, the scan code after a 0 included.
    bool waiting() const { return pendingScan_ >= 0 || count_ > 0; }
    // The next byte of the stream; 0 when nothing is waiting (check waiting() first).
    std::uint8_t read();
    // Empties the buffer. The scan code of an extended key whose 0 was read stays, as the
    // run-time keeps it apart from the buffer.
    void flush() { head_ = count_ = 0; }
    std::size_t size() const { return count_; }

  private:
    struct KeyStroke {
        std::uint8_t character = 0;  // 0 for an extended key
        std::uint8_t scanCode = 0;
    };
    bool put(KeyStroke k);

    std::array<KeyStroke, kCapacity> keys_{};
    std::size_t head_ = 0;  // index of the oldest keystroke
    std::size_t count_ = 0;
    int pendingScan_ = -1;
};

}  // namespace qolmar
