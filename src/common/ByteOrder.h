// Explicit byte order for every binary field the program reads or writes. Spectrum files are
// little-endian except the 24-bit word forms (common/NumberForms.h), which are big-endian.
//
// Three levels:
//  - loadLe16/loadLe32/... read from a pointer the caller has already bounds-checked (inner loops);
//  - ByteView answers "are these bytes there?" and reads at an offset only when they are;
//  - ByteReader and ByteWriter walk a buffer field by field and remember the first overrun.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace qolmar {

// On a little-endian host these are plain unaligned loads, which the inner loops of the
// readers can vectorise; elsewhere the bytes are assembled one by one.
inline std::uint16_t loadLe16(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
}
inline std::uint32_t loadLe32(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
}
inline std::uint64_t loadLe64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(loadLe32(p)) |
           (static_cast<std::uint64_t>(loadLe32(p + 4)) << 32);
}
// Signed 24-bit big-endian: the first byte carries the sign.
inline std::int32_t loadBe24(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::int8_t>(p[0])) * 65536 + p[1] * 256 + p[2];
}
inline std::uint32_t loadBe32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
inline std::uint64_t loadBe64(const std::uint8_t* p) {
    return (static_cast<std::uint64_t>(loadBe32(p)) << 32) | loadBe32(p + 4);
}
inline float loadLeF32(const std::uint8_t* p) {
    return std::bit_cast<float>(loadLe32(p));
}
inline double loadLeF64(const std::uint8_t* p) {
    return std::bit_cast<double>(loadLe64(p));
}
inline double loadBeF64(const std::uint8_t* p) {
    return std::bit_cast<double>(loadBe64(p));
}

inline void storeLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void storeLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void storeLe64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Stores the low 24 bits of v, most significant byte first.
inline void storeBe24(std::uint8_t* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>(u >> 16);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u);
}
inline void storeBe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
inline void storeBe64(std::uint8_t* p, std::uint64_t v) {
    storeBe32(p, static_cast<std::uint32_t>(v >> 32));
    storeBe32(p + 4, static_cast<std::uint32_t>(v));
}
inline void storeLeF32(std::uint8_t* p, float v) {
    storeLe32(p, std::bit_cast<std::uint32_t>(v));
}
inline void storeLeF64(std::uint8_t* p, double v) {
    storeLe64(p, std::bit_cast<std::uint64_t>(v));
}
inline void storeBeF64(std::uint8_t* p, double v) {
    storeBe64(p, std::bit_cast<std::uint64_t>(v));
}

// A read-only window on bytes that knows its length.
class ByteView {
  public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // True when bytes offset .. offset + count - 1 lie inside the view (no overflow).
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    ByteView sub(std::size_t offset, std::size_t count) const {
        return has(offset, count) ? ByteView(data_ + offset, count) : ByteView();
    }
    std::optional<std::uint8_t> u8(std::size_t off) const {
        return has(off, 1) ? std::optional<std::uint8_t>(data_[off]) : std::nullopt;
    }
    std::optional<std::uint16_t> le16(std::size_t off) const {
        return has(off, 2) ? std::optional<std::uint16_t>(loadLe16(data_ + off)) : std::nullopt;
    }
    std::optional<std::uint32_t> le32(std::size_t off) const {
        return has(off, 4) ? std::optional<std::uint32_t>(loadLe32(data_ + off)) : std::nullopt;
    }
    std::optional<std::uint64_t> le64(std::size_t off) const {
        return has(off, 8) ? std::optional<std::uint64_t>(loadLe64(data_ + off)) : std::nullopt;
    }
    std::optional<std::int32_t> be24(std::size_t off) const {
        return has(off, 3) ? std::optional<std::int32_t>(loadBe24(data_ + off)) : std::nullopt;
    }
    // True when the bytes at off equal text exactly.
    bool matches(std::size_t off, std::string_view text) const {
        return has(off, text.size()) && std::memcmp(data_ + off, text.data(), text.size()) == 0;
    }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Reads fields one after another. A read past the end yields 0 and marks the reader failed;
// the caller checks ok() once after a whole record.
class ByteReader {
  public:
    explicit ByteReader(ByteView view) : view_(view) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }

    std::uint8_t u8() { return take(1) ? view_.data()[pos_ - 1] : 0; }
    std::uint16_t le16() { return take(2) ? loadLe16(view_.data() + pos_ - 2) : 0; }
    std::int16_t le16s() { return static_cast<std::int16_t>(le16()); }
    std::uint32_t le32() { return take(4) ? loadLe32(view_.data() + pos_ - 4) : 0; }
    std::int32_t le32s() { return static_cast<std::int32_t>(le32()); }
    float leF32() { return std::bit_cast<float>(le32()); }
    double leF64() { return take(8) ? loadLeF64(view_.data() + pos_ - 8) : 0.0; }
    std::int32_t be24() { return take(3) ? loadBe24(view_.data() + pos_ - 3) : 0; }
    void skip(std::size_t n) { take(n); }

  private:
    bool take(std::size_t n) {
        if (!ok_ || !view_.has(pos_, n)) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    ByteView view_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Writes fields one after another into a fixed buffer; an overrun writes nothing more and
// marks the writer failed.
class ByteWriter {
  public:
    ByteWriter(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }

    void u8(std::uint8_t v) {
        if (std::uint8_t* p = take(1))
            *p = v;
    }
    void le16(std::uint16_t v) {
        if (std::uint8_t* p = take(2))
            storeLe16(p, v);
    }
    void le32(std::uint32_t v) {
        if (std::uint8_t* p = take(4))
            storeLe32(p, v);
    }
    void leF32(float v) { le32(std::bit_cast<std::uint32_t>(v)); }
    void leF64(double v) {
        if (std::uint8_t* p = take(8))
            storeLeF64(p, v);
    }
    void be24(std::int32_t v) {
        if (std::uint8_t* p = take(3))
            storeBe24(p, v);
    }
    void bytes(const void* src, std::size_t n) {
        if (std::uint8_t* p = take(n))
            std::memcpy(p, src, n);
    }

  private:
    std::uint8_t* take(std::size_t n) {
        if (!ok_ || pos_ > size_ || n > size_ - pos_) {
            ok_ = false;
            return nullptr;
        }
        pos_ += n;
        return data_ + pos_ - n;
    }
    std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace qolmar
