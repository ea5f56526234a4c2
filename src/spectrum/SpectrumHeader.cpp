#include "spectrum/SpectrumHeader.h"

#include <cmath>
#include <cstdint>

#include "common/Numeric.h"

namespace qolmar {

bool SpectrumHeader::read(ByteView bytes, SpectrumHeader& out) {
    ByteReader r(bytes);
    SpectrumHeader h;
    h.ftDone = r.u8();
    h.dataType = r.u8();
    h.size = r.le32s();
    h.specFreq = r.leF64();
    h.widthHz = r.leF64();
    h.offsetHz = r.leF64();
    h.hzPerPoint = r.leF64();
    if (!r.ok())
        return false;
    out = h;
    return true;
}

std::array<std::uint8_t, SpectrumHeader::kBytes> SpectrumHeader::bytes() const {
    std::array<std::uint8_t, kBytes> out{};
    ByteWriter w(out.data(), out.size());
    w.u8(ftDone);
    w.u8(dataType);
    w.le32(static_cast<std::uint32_t>(size));
    w.leF64(specFreq);
    w.leF64(widthHz);
    w.leF64(offsetHz);
    w.leF64(hzPerPoint);
    return out;
}

HeaderFault headerFault(const SpectrumHeader& h) {
    if (h.size <= 0)
        return HeaderFault::Size;
    if (!std::isfinite(h.specFreq))
        return HeaderFault::SpecFreq;
    if (!std::isfinite(h.offsetHz))
        return HeaderFault::Offset;
    // Width and step are handed on as singles (window ends, cursor read-out).
    if (!fitsFloat32(h.widthHz))
        return HeaderFault::Width;
    if (!fitsFloat32(h.hzPerPoint) || !(std::fabs(h.hzPerPoint) > kMinHzPerPoint))
        return HeaderFault::Step;
    return stepMatchesSize(h) ? HeaderFault::None : HeaderFault::Width;
}

bool headerPasses(const SpectrumHeader& h) {
    return headerFault(h) == HeaderFault::None;
}

bool stepMatchesSize(const SpectrumHeader& h) {
    if (!(std::fabs(h.hzPerPoint) > kMinHzPerPoint))
        return false;
    const auto points = nearestInt32(h.widthHz / h.hzPerPoint);
    if (!points)
        return false;
    const std::int64_t n = *points;
    return n == static_cast<std::int64_t>(h.size) - 1 || n == h.size;
}

}  // namespace qolmar
