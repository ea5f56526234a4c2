#include "load/FloatData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/ByteOrder.h"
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
// A value in host form, as decoded from text.
struct Float64Host {
    static constexpr std::size_t kBytes = 8;
    static double at(const std::uint8_t* p) {
        double v = 0.0;
        std::memcpy(&v, p, sizeof v);
        return finiteOrZero(v);
    }
};
struct Float64Be {
    static constexpr std::size_t kBytes = 8;
    static double at(const std::uint8_t* p) { return finiteOrZero(loadBeF64(p)); }
};

class FloatReduction {
  public:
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

    template <typename Form>
    void convert(const std::uint8_t* chunk, std::int16_t* block, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i) {
            // Within the limit the product is at most 32767; the clamp only guards the conversion.
            const double v = nearest(Form::at(chunk + Form::kBytes * i) * multiplier_);
            block[i] = static_cast<std::int16_t>(clampTo(v, -32768.0, 32767.0));
        }
    }

  private:
    double multiplier_ = 1.0;
    double limit_ = 32767.0;
};

template <typename Form>
double largestMagnitude(const std::uint8_t* chunk, std::size_t n) {
    double best = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double m = std::fabs(Form::at(chunk + Form::kBytes * i));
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
                               reduction.widen(spectrum, largestMagnitude<Form>(values, n));
                               reduction.convert<Form>(values, block, n);
                           });
}

}  // namespace

ReadStatus storeFloatValues(Spectrum& spectrum, std::size_t count,
                            const std::function<void(std::size_t, std::size_t, double*)>& fill) {
    constexpr std::size_t kTransferBytes = kBlockSamples * Float64Host::kBytes;
    if (!spectrum.hasRoomFor(kTransferBytes))
        return ReadStatus::NoMemory;
    auto values = HeapArray<double>::allocate(spectrum.heap(), kBlockSamples, false);
    if (!values)
        return ReadStatus::NoMemory;
    // The reduction reads the values through their bytes.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.data());
    spectrum.blockCount = 0;
    FloatReduction reduction;
    ReadStatus status = ReadStatus::Success;
    for (std::size_t from = 0; from < count; from += kBlockSamples) {
        const std::size_t samples = std::min(kBlockSamples, count - from);
        fill(from, samples, values.data());
        std::int16_t* block = spectrum.addBlock(samples, status);
        if (block == nullptr)
            return status;
        reduction.widen(spectrum, largestMagnitude<Float64Host>(bytes, samples));
        reduction.convert<Float64Host>(bytes, block, samples);
    }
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
