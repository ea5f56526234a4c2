/*
 * Builds the test files in memory as byte vectors: a zeroed header is filled field by field, then
 * the samples are appended in the word size and byte order of the family. The WIN-NMR writer
 * instead puts several files on disk through the given TempDir. Sizes stated in a header are not
 * compared with the samples, so a test can make the two disagree.
 */
#include "support/FamilyFixtures.h"

#include <cstring>

#include "common/ByteOrder.h"
#include "common/NumberForms.h"

namespace qolmar::test {

std::vector<std::uint8_t> int16Bytes(const std::vector<std::int16_t>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The cast keeps the two's complement bits, so -2 is stored as FE FF.
        storeLe16(bytes.data() + 2 * i, static_cast<std::uint16_t>(values[i]));
    }
    return bytes;
}

std::vector<std::uint8_t> float32Bytes(const std::vector<float>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i)
        storeLeF32(bytes.data() + 4 * i, values[i]);
    return bytes;
}

std::vector<std::uint8_t> int24Bytes(const std::vector<std::int32_t>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 3);
    for (std::size_t i = 0; i < values.size(); ++i)
        storeBe24(bytes.data() + 3 * i, values[i]);
    return bytes;
}

std::vector<std::uint8_t> calmFile(const CalmHeader& h, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(512, 0);
    // The writer moves on with each call, so the order of the calls is the layout: 1 + 1 + 4 + 4 x
    // 8 = 38 bytes.
    ByteWriter w(bytes.data(), bytes.size());
    w.u8(h.ftDone);
    w.u8(h.dataType);
    w.le32(static_cast<std::uint32_t>(h.size));
    w.leF64(h.specFreq);
    w.leF64(h.widthHz);
    w.leF64(h.offsetHz);
    w.leF64(h.hzPerPoint);
    const auto data = int16Bytes(samples);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<std::uint8_t> disnmrFile(const DisnmrHeader& h,
                                     const std::vector<std::int32_t>& samples) {
    std::vector<std::uint8_t> bytes(768, 0);
    // Copies as many bytes as the encoded field has, at an absolute offset and without a bounds
    // check, so a new field must end within the 768 bytes.
    auto put = [&bytes](std::size_t at, const auto& field) {
        std::memcpy(bytes.data() + at, field.data(), field.size());
    };
    put(14, encodeInt24(h.size));
    put(120, encodeInt24(h.size));
    put(129, encodeInt24(h.td));
    put(159, encodeFloat48(h.widthHz));
    put(171, encodeFloat48(h.o1));
    put(231, encodeFloat48(h.specFreq));
    put(258, encodeInt24(h.dataStatus));
    put(477, encodeFloat48(h.sr));
    const auto data = int24Bytes(samples);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

PcnmrKey pcnmrInt(std::string key, std::int32_t value) {
    PcnmrKey k{std::move(key), {}};
    storeLe32(k.value.data(), static_cast<std::uint32_t>(value));
    return k;
}

PcnmrKey pcnmrFloat(std::string key, float value) {
    PcnmrKey k{std::move(key), {}};
    storeLeF32(k.value.data(), value);
    return k;
}

std::vector<std::uint8_t> pcnmrBytes(const PcnmrFile& f) {
    // The low byte of datk counts header units of 512 bytes: 5 gives 2560 bytes. A low byte of 0
    // counts as one unit, which leaves room for the directory.
    const std::size_t units = (static_cast<std::uint32_t>(f.datk) & 0xFFu) > 0
                                  ? (static_cast<std::uint32_t>(f.datk) & 0xFFu)
                                  : 1;
    std::vector<std::uint8_t> bytes(512 * units, 0);
    std::size_t at = 0;
    auto record = [&bytes, &at](std::string_view key, const std::uint8_t* value) {
        // Keys that overrun the header make it grow by whole 8-byte records, and the samples then
        // start later than 512 x units.
        if (at + 8 > bytes.size())
            bytes.resize(at + 8, 0);
        // A key shorter than four characters keeps zero bytes behind it ("NMR" becomes 4E 4D 52
        // 00), and a longer one is cut.
        std::memcpy(bytes.data() + at, key.data(), key.size() < 4 ? key.size() : 4);
        std::memcpy(bytes.data() + at + 4, value, 4);
        at += 8;
    };
    std::uint8_t v[4];
    if (f.swappedStart) {
        record("NMR", reinterpret_cast<const std::uint8_t*>("KEYS"));
    } else {
        record("KEYS", reinterpret_cast<const std::uint8_t*>("NMR\0"));
    }
    const std::pair<const char*, std::uint32_t> directory[] = {
        {"ACQK", 1}, {"PRCK", 3}, {"PLOK", 4}};
    for (const auto& [key, block] : directory) {
        storeLe32(v, block);
        record(key, v);
    }
    storeLe32(v, static_cast<std::uint32_t>(f.datk));
    record("DATK", v);
    // v stays zero from here on, and the ENDK that closes the keys uses it again.
    storeLe32(v, 0);
    record("ENDK", v);
    // With a single unit the position stays at 48, just behind the six directory records.
    if (units > 1)
        at = 512;
    for (const PcnmrKey& k : f.keys)
        record(k.key, k.value.data());
    record("ENDK", v);
    const auto data = int32Bytes(f.samples);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::string writeWinnmr(const TempDir& dir, std::string_view dataName,
                        const std::vector<float>& samples, const Params& aqs,
                        const std::optional<Params>& fqs, bool text) {
    const std::string name(dataName);
    // Only the last extension goes: "a.b.1r" gives "a.b". A name without a dot is kept whole,
    // because rfind then returns npos.
    const std::string base = name.substr(0, name.rfind('.'));
    if (text) {
        dir.write(base + ".aqs", jcampText(aqs));
        if (fqs)
            dir.write(base + ".fqs", jcampText(*fqs));
    } else {
        dir.write(base + ".aqs", paramRecords(aqs));
        if (fqs)
            dir.write(base + ".fqs", paramRecords(*fqs));
    }
    return dir.write(name, float32Bytes(samples));
}

}  // namespace qolmar::test
