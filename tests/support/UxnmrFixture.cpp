#include "support/UxnmrFixture.h"

#include <cstdio>
#include <cstring>

#include "common/ByteOrder.h"

namespace qolmar::test {

std::vector<std::uint8_t> int32Bytes(const std::vector<std::int32_t>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        storeLe32(bytes.data() + 4 * i, static_cast<std::uint32_t>(values[i]));
    }
    return bytes;
}

namespace {

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

std::vector<std::uint8_t> record(const std::string& key, const std::uint8_t* value, std::size_t n) {
    std::vector<std::uint8_t> r(28, 0);
    std::memcpy(r.data(), key.data(), key.size() < 8 ? key.size() : 8);
    std::memcpy(r.data() + 20, value, n);
    return r;
}

void append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

std::string jcampText(const Params& p) {
    std::string t = "##TITLE= test parameters\r\n##JCAMPDX= 5.0\r\n";
    if (p.widthHz)
        t += "##$SW_h= " + number(*p.widthHz) + "\r\n";
    if (p.td)
        t += "##$TD= " + std::to_string(*p.td) + "\r\n";
    if (p.si)
        t += "##$SI= " + std::to_string(*p.si) + "\r\n";
    if (p.freq)
        t += "##$SFO1= " + number(*p.freq) + "\r\n";
    if (p.offsetPpm)
        t += "##$OFFSET= " + number(*p.offsetPpm) + "\r\n";
    return t + "##END=\r\n";
}

std::vector<std::uint8_t> recordF64(const std::string& key, double value) {
    std::uint8_t v[8];
    storeLeF64(v, value);
    return record(key, v, 8);
}

std::vector<std::uint8_t> recordI32(const std::string& key, std::int32_t value) {
    std::uint8_t v[4];
    storeLe32(v, static_cast<std::uint32_t>(value));
    return record(key, v, 4);
}

std::vector<std::uint8_t> paramRecords(const Params& p) {
    std::vector<std::uint8_t> bytes;
    if (p.widthHz)
        append(bytes, recordF64("SW_h", *p.widthHz));
    if (p.td)
        append(bytes, recordI32("TD", *p.td));
    if (p.si)
        append(bytes, recordI32("SI", *p.si));
    if (p.freq)
        append(bytes, recordF64("SF", *p.freq));
    if (p.offsetPpm) {
        std::uint8_t v[4];
        storeLeF32(v, static_cast<float>(*p.offsetPpm));
        append(bytes, record("OFFSET", v, 4));
    }
    return bytes;
}

std::string writeUxnmrText(const TempDir& dir, const std::vector<std::int32_t>& samples,
                           const Params& acqus, const Params& procs) {
    dir.write("acqus", jcampText(acqus));
    dir.write("procs", jcampText(procs));
    return dir.write("1r", int32Bytes(samples));
}

}  // namespace qolmar::test
