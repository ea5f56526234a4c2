#include "load/FloatData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/ByteOrder.h"
#include "common/HotLoop.h"
#include "common/Numeric.h"
#include "load/ValueBlocks.h"
#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {

// Finite values as they stand, anything else as 0.
double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0.0;
}

struct Float32Le {
    static constexpr std::size_t kBytes = 4;
    static double at(const std::uint8_t* p) { return finiteOrZero(loadLeF32(p)); }
};
struct Float64Le {
    static constexpr std::size_t kBytes = 8;
    static double at(const std::uint8_t* p) { return finiteOrZero(loadLeF64(p)); }
};
struct Float64Be {
    static constexpr std::size_t kBytes = 8;
    static double at(const std::uint8_t* p) { return finiteOrZero(loadBeF64(p)); }
};

// The largest magnitude of values[i] x factor, a product that is not finite counting as 0.
// Finite magnitudes order as their bit patterns do, which lets the loop compare integers four
// at a time; the patterns of infinities and NaNs, from that of infinity on, count as 0.
QOLMAR_WIDE_LOOP(double, largestScaled, (const double* values, std::size_t n, double factor),
                (values, n, factor)) {
    constexpr std::int64_t kMagnitude = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kInfinity = 0x7FF0000000000000;
    std::int64_t best = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t bits = std::bit_cast<std::int64_t>(values[i] * factor) & kMagnitude;
        const std::int64_t m = bits < kInfinity ? bits : 0;
        best = m > best ? m : best;
    }
    return std::bit_cast<double>(best);
}

// nearest(values[i] x factor x multiplier) as 16 bits, a product that is not finite as 0.
QOLMAR_WIDE_LOOP(void, convertScaled,
                (const double* values, std::size_t n, double factor, double multiplier,
                 std::int16_t* block),
                (values, n, factor, multiplier, block)) {
    for (std::size_t i = 0; i < n; ++i) {
        const double v = nearest(finiteOrZero(values[i] * factor) * multiplier);
        block[i] = static_cast<std::int16_t>(clampTo(v, -32768.0, 32767.0));
    }
}

class FloatReduction {
  public:
    FloatReduction() = default;
    // A reduction that goes on from the multiplier and limit another reached.
    FloatReduction(double multiplier, double limit) : multiplier_(multiplier), limit_(limit) {}
    double multiplier() const { return multiplier_; }
    double limit() const { return limit_; }

    // Widens the reduction for the block just added, whose values reach blockMax.
    void widen(Spectrum& spectrum, double blockMax) {
        if (!(blockMax > limit_))
            return;
        // A finite value over the limit gives a ratio of at most 2^1010, so extra stays small.
        const int extra =
            truncateInt32(std::log(blockMax / limit_) / std::log(2.0) + 1.0).value_or(0);
        const double factor = std::ldexp(1.0, extra);
        multiplier_ /= factor;
        const std::size_t stored = spectrum.blockCount > 0 ? spectrum.blockCount - 1u : 0u;
        for (std::size_t i = 0; i < stored; ++i) {
            shiftRightInPlace(spectrum.blocks[i].data.data(), spectrum.blocks[i].samples(), extra);
        }
        limit_ *= factor;
        constexpr double kFloatMax = std::numeric_limits<float>::max();
        spectrum.scaleReference = static_cast<float>(blockMax < kFloatMax ? blockMax : kFloatMax);
    }

    // values.at(i) gives the i-th value of the block, finite or 0.
    template <typename Values>
    void convert(const Values& values, std::int16_t* block, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i) {
            // Within the limit the product is at most 32767; the clamp only guards the conversion.
            const double v = nearest(values.at(i) * multiplier_);
            block[i] = static_cast<std::int16_t>(clampTo(v, -32768.0, 32767.0));
        }
    }

    // The n decoded values, each times factor.
    void convertScaled(const double* values, double factor, std::int16_t* block,
                       std::size_t n) const {
        qolmar::convertScaled(values, n, factor, multiplier_, block);
    }

  private:
    double multiplier_ = 1.0;
    double limit_ = 32767.0;
};

// The values of one block of a file's bytes in the form Form.
template <typename Form>
struct FileValues {
    const std::uint8_t* chunk;
    double at(std::size_t i) const { return Form::at(chunk + Form::kBytes * i); }
};

template <typename Values>
double largestMagnitude(const Values& values, std::size_t n) {
    double best = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double m = std::fabs(values.at(i));
        if (m > best)
            best = m;
    }
    return best;
}

template <typename Form>
ReadStatus readFloats(Spectrum& spectrum, std::string_view dataPath) {
    constexpr std::size_t kTransferBytes = kBlockSamples * Form::kBytes;
    HostFile file;
    if (!file.open(dataPath))
        return ReadStatus::IoError;
    if (!spectrum.hasRoomFor(kTransferBytes))
        return ReadStatus::NoMemory;
    auto transfer = HeapArray<std::uint8_t>::allocate(spectrum.heap(), kTransferBytes);
    if (!transfer)
        return ReadStatus::NoMemory;

    spectrum.blockCount = 0;
    FloatReduction reduction;
    return readValueBlocks(spectrum, file, transfer.data(), kTransferBytes, Form::kBytes,
                           [&](const std::uint8_t* values, std::int16_t* block, std::size_t n) {
                               const FileValues<Form> chunk{values};
                               reduction.widen(spectrum, largestMagnitude(chunk, n));
                               reduction.convert(chunk, block, n);
                           });
}

}  // namespace

ReadStatus storeFloatValues(Spectrum& spectrum, std::span<const double* const> blocks,
                            std::size_t count, double factor) {
    if (count > blocks.size() * kBlockSamples)
        return ReadStatus::InvalidFile;
    FloatValueStore store(spectrum);
    for (std::size_t b = 0; b * kBlockSamples < count; ++b) {
        const std::size_t samples = std::min(kBlockSamples, count - b * kBlockSamples);
        if (const ReadStatus status = store.add(blocks[b], samples, factor);
            status != ReadStatus::Success)
            return status;
    }
    return ReadStatus::Success;
}

FloatValueStore::FloatValueStore(Spectrum& spectrum) : spectrum_(spectrum) {
    spectrum_.blockCount = 0;
}

void FloatValueStore::restart() {
    spectrum_.blockCount = 0;
    multiplier_ = 1.0;
    limit_ = 32767.0;
}

ReadStatus FloatValueStore::add(const double* values, std::size_t n, double factor) {
    ReadStatus status = ReadStatus::Success;
    // Every sample of the block is written below; widen shifts only the blocks before it.
    std::int16_t* block = spectrum_.addBlock(n, status, false);
    if (block == nullptr)
        return status;
    FloatReduction reduction(multiplier_, limit_);
    reduction.widen(spectrum_, largestScaled(values, n, factor));
    reduction.convertScaled(values, factor, block, n);
    multiplier_ = reduction.multiplier();
    limit_ = reduction.limit();
    return status;
}

ReadStatus readFloat32Data(Spectrum& spectrum, std::string_view dataPath) {
    return readFloats<Float32Le>(spectrum, dataPath);
}

ReadStatus readFloat64Data(Spectrum& spectrum, std::string_view dataPath, ByteOrder order) {
    return order == ByteOrder::Big ? readFloats<Float64Be>(spectrum, dataPath)
                                   : readFloats<Float64Le>(spectrum, dataPath);
}

}  // namespace qolmar
