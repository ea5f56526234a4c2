// How a fuzz input carries a set of files: every part but the last is preceded by its length
// as 2 bytes little-endian (cut to what remains of the input); the last part takes the rest.
// A short input simply yields empty trailing parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qolmar::fuzz {

struct Part {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

inline std::vector<Part> splitParts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<Part> parts(count);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = size - at;
        if (i + 1 < count) {
            if (size - at < 2)
                break;
            const std::size_t announced = data[at] | (static_cast<std::size_t>(data[at + 1]) << 8);
            at += 2;
            n = announced < size - at ? announced : size - at;
        }
        parts[i] = Part{data + at, n};
        at += n;
    }
    return parts;
}

// The inverse, for the seed corpus: parts longer than 65535 bytes are cut.
inline std::vector<std::uint8_t> joinParts(const std::vector<std::vector<std::uint8_t>>& parts) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::size_t n = parts[i].size();
        if (i + 1 < parts.size()) {
            if (n > 0xFFFF)
                n = 0xFFFF;
            out.push_back(static_cast<std::uint8_t>(n));
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        }
        out.insert(out.end(), parts[i].begin(), parts[i].begin() + static_cast<std::ptrdiff_t>(n));
    }
    return out;
}

}  // namespace qolmar::fuzz
