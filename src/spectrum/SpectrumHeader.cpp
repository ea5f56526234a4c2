/*
 * Converts the spectrum parameters to and from their packed bytes and checks that the values agree
 * with each other. read and bytes take their offsets from the same dictionary, so they stay mirror
 * images. read tests only the length; judging the values is left to headerFault, which ends with
 * stepMatchesSize.
 */
#include "spectrum/SpectrumHeader.h"

#include <cmath>
#include <cstdint>

#include "common/Numeric.h"

namespace qolmar {

namespace {

constexpr std::size_t at(HeaderRow row) {
    return kHeaderDictionary[row].width;
}
// Stops the build unless the last field ends the block exactly: 30 + 8 = 38.
static_assert(at(kStepRow) + sizeof(double) == SpectrumHeader::kBytes);

}  // namespace

bool SpectrumHeader::read(ByteView bytes, SpectrumHeader& out) {
    if (!bytes.has(0, kBytes))
        return false;
    const std::uint8_t* p = bytes.data();
    SpectrumHeader h;
    h.ftDone = p[at(kFtDoneRow)];
    h.dataType = p[at(kDataTypeRow)];
    h.size = static_cast<std::int32_t>(loadLe32(p + at(kSizeRow)));
    h.specFreq = loadLeF64(p + at(kSpecFreqRow));
    h.widthHz = loadLeF64(p + at(kWidthRow));
    h.offsetHz = loadLeF64(p + at(kOffsetRow));
    h.hzPerPoint = loadLeF64(p + at(kStepRow));
    // Reached only after the length check, so short input leaves out unchanged.
    out = h;
    return true;
}

std::array<std::uint8_t, SpectrumHeader::kBytes> SpectrumHeader::bytes() const {
    std::array<std::uint8_t, kBytes> out{};
    std::uint8_t* p = out.data();
    p[at(kFtDoneRow)] = ftDone;
    p[at(kDataTypeRow)] = dataType;
    storeLe32(p + at(kSizeRow), static_cast<std::uint32_t>(size));
    storeLeF64(p + at(kSpecFreqRow), specFreq);
    storeLeF64(p + at(kWidthRow), widthHz);
    storeLeF64(p + at(kOffsetRow), offsetHz);
    storeLeF64(p + at(kStepRow), hzPerPoint);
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
    // Size and step have passed on their own by now, so a mismatch between them is reported as a
    // width fault.
    return stepMatchesSize(h) ? HeaderFault::None : HeaderFault::Width;
}

bool headerPasses(const SpectrumHeader& h) {
    return headerFault(h) == HeaderFault::None;
}

bool stepMatchesSize(const SpectrumHeader& h) {
    // Written as a negated comparison so that a NaN step fails too. It also keeps the division
    // below from dividing by zero.
    if (!(std::fabs(h.hzPerPoint) > kMinHzPerPoint))
        return false;
    const auto points = nearestInt32(h.widthHz / h.hzPerPoint);
    if (!points)
        return false;
    // In 64 bits, size - 1 cannot overflow even for the smallest int32, which matters when this
    // check is used without headerFault's size test.
    const std::int64_t n = *points;
    return n == static_cast<std::int64_t>(h.size) - 1 || n == h.size;
}

}  // namespace qolmar
