/*
 * Loads a file of floats in one pass, without knowing its largest value beforehand. For each chunk
 * a block is added, the scale is widened if the chunk needs it, and the chunk is converted with
 * the resulting multiplier. Blocks stored earlier are shifted down when the scale widens, so all
 * blocks share one scale.
 */
#include "import/Float32Data.h"

#include <cmath>

#include "common/ByteOrder.h"
#include "common/Numeric.h"
#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"

namespace qolmar {

namespace {

constexpr std::size_t kTransferBytes = 32768;

// Multiplier times limit stays 32767: widening by 2 bits turns 1.0 and 32767 into 0.25 and 131068.
// Change both together.
struct FloatReduction {
    double multiplier = 1.0;
    float limit = 32767.0f;
};

// The maximum scan and the conversion both read through here, so a value ignored by the one cannot
// reach the other.
float sampleAt(const std::uint8_t* chunk, std::size_t i) {
    const float f = loadLeF32(chunk + 4 * i);
    return std::isfinite(f) ? f : 0.0f;
}

float largestMagnitude(const std::uint8_t* chunk, std::size_t n) {
    float best = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float m = std::fabs(sampleAt(chunk, i));
        if (m > best)
            best = m;
    }
    return best;
}

// Widens the reduction for the block just added, whose floats reach blockMax.
void widen(Spectrum& spectrum, FloatReduction& r, float blockMax) {
    if (!(blockMax > r.limit))
        return;
    // For blockMax 100000 the ratio is about 3.05, its log2 about 1.61, and adding 1 and
    // truncating gives extra = 2. The factor is 4, and 100000 is stored as 25000.
    const double ratio = static_cast<double>(blockMax) / static_cast<double>(r.limit);
    // A finite float over 32767 gives a ratio of at most 2^114, so extra stays small.
    const int extra = truncateInt32(std::log(ratio) / std::log(2.0) + 1.0).value_or(0);
    float factor = 1.0f;
    for (int i = 0; i < extra; ++i)
        factor *= 2.0f;
    r.multiplier /= static_cast<double>(factor);
    // The newest block is already counted but not yet filled. It is left out of the shift because
    // its floats will be converted with the new multiplier.
    const std::size_t stored = spectrum.blockCount > 0 ? spectrum.blockCount - 1u : 0u;
    for (std::size_t i = 0; i < stored; ++i) {
        shiftRightInPlace(spectrum.blocks[i].data.data(), spectrum.blocks[i].samples(), extra);
    }
    r.limit *= factor;  // may become infinite after the widest chunk: nothing widens it further
    spectrum.scaleReference = blockMax;
}

void convertFloats(const std::uint8_t* chunk, std::int16_t* block, std::size_t n,
                   double multiplier) {
    for (std::size_t i = 0; i < n; ++i) {
        // Within the limit the product is at most 32767; the clamp only guards the conversion.
        const double v = nearest(static_cast<double>(sampleAt(chunk, i)) * multiplier);
        block[i] = static_cast<std::int16_t>(clampTo(v, -32768.0, 32767.0));
    }
}

}  // namespace

ReadStatus readFloat32Data(Spectrum& spectrum, std::string_view dataPath) {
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
    ReadStatus status = ReadStatus::Success;
    for (;;) {
        const std::int64_t got = file.read(transfer.data(), kTransferBytes);
        if (got < 0)
            return ReadStatus::IoError;
        const auto samples = static_cast<std::size_t>(got) / 4;
        if (samples > 0) {
            std::int16_t* block = spectrum.addBlock(samples, status);
            if (block == nullptr)
                return status;
            // Must run before convertFloats, which would otherwise clamp values above the old
            // limit.
            widen(spectrum, reduction, largestMagnitude(transfer.data(), samples));
            convertFloats(transfer.data(), block, samples, reduction.multiplier);
        }
        // A short read is taken as the end of the file. A file whose length is a multiple of 32768
        // takes one more read, which returns 0 and adds no block.
        if (static_cast<std::size_t>(got) < kTransferBytes)
            return status;
    }
}

}  // namespace qolmar
