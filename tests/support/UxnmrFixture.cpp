/*
 * Turns samples and optional parameters into the bytes of a small data set and writes them through
 * TempDir. A Params goes down one of two paths: jcampText builds labelled lines, paramRecords a
 * run of fixed-size binary records, and paramFile picks between them. Samples are encoded apart
 * from the parameters, so the caller has to keep the byte order and number type it chooses in step
 * with the codes it puts in Params.
 */
#include "support/UxnmrFixture.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "common/ByteOrder.h"

namespace qolmar::test {

std::vector<std::uint8_t> int32Bytes(const std::vector<std::int32_t>& values, bool bigEndian) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The cast keeps the two's complement bits: -2 is stored as FE FF FF FF little-endian and
        // FF FF FF FE big-endian.
        const auto v = static_cast<std::uint32_t>(values[i]);
        if (bigEndian)
            storeBe32(bytes.data() + 4 * i, v);
        else
            storeLe32(bytes.data() + 4 * i, v);
    }
    return bytes;
}

std::vector<std::uint8_t> float64Bytes(const std::vector<double>& values, bool bigEndian) {
    std::vector<std::uint8_t> bytes(values.size() * 8);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (bigEndian)
            storeBeF64(bytes.data() + 8 * i, values[i]);
        else
            storeLeF64(bytes.data() + 8 * i, values[i]);
    }
    return bytes;
}

std::vector<std::uint8_t> sampleBytes(const std::vector<std::int32_t>& values, bool bigEndian,
                                      bool float64) {
    if (!float64)
        return int32Bytes(values, bigEndian);
    // A double holds every 32-bit integer exactly, so both forms carry the same values.
    return float64Bytes(std::vector<double>(values.begin(), values.end()), bigEndian);
}

namespace {

std::string number(double v) {
    char text[64];
    // Ten significant digits without trailing zeros: 5000.0 gives "5000", 400.13 gives "400.13".
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// n must be at most 8, the room left from byte 20 to the end of the record.
std::vector<std::uint8_t> record(const std::string& key, const std::uint8_t* value, std::size_t n) {
    std::vector<std::uint8_t> r(28, 0);
    // A longer key is cut to 8 bytes; a shorter one is padded by the zeros already there, and one
    // of exactly 8 has no terminator.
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
    // The tests ask whether a parameter is present, not whether it is nonzero, so a width of 0 is
    // still written.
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
    if (p.sf)
        t += "##$SF= " + number(*p.sf) + "\r\n";
    if (p.swP)
        t += "##$SW_p= " + number(*p.swP) + "\r\n";
    // The keys bring their own "$", so a bytorda of 1 becomes "##$BYTORDA= 1".
    const std::pair<const char*, std::optional<std::int32_t>> codes[] = {
        {"$BYTORDA", p.bytorda}, {"$BYTORDP", p.bytordp}, {"$DTYPA", p.dtypa}, {"$DTYPP", p.dtypp}};
    for (const auto& [key, value] : codes) {
        if (value)
            t += std::string("##") + key + "= " + std::to_string(*value) + "\r\n";
    }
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
    // Only bytes 20 to 23 are filled; the last four stay zero.
    return record(key, v, 4);
}

// Each parameter present adds 28 bytes, so three make 84, and an empty Params gives no bytes at
// all, whereas the text form still has its title and end lines.
std::vector<std::uint8_t> paramRecords(const Params& p) {
    std::vector<std::uint8_t> bytes;
    if (p.widthHz)
        append(bytes, recordF64("SW_h", *p.widthHz));
    if (p.td)
        append(bytes, recordI32("TD", *p.td));
    if (p.si)
        append(bytes, recordI32("SI", *p.si));
    // One SF record serves both fields and sf wins: with freq 400 and sf 399.9 it holds 399.9.
    if (p.sf || p.freq)
        append(bytes, recordF64("SF", p.sf ? *p.sf : *p.freq));
    if (p.offsetPpm) {
        std::uint8_t v[4];
        // OFFSET is stored as a 32-bit float, unlike the other real values, which take 8 bytes.
        storeLeF32(v, static_cast<float>(*p.offsetPpm));
        append(bytes, record("OFFSET", v, 4));
    }
    if (p.swP)
        append(bytes, recordF64("SW_p", *p.swP));
    const std::pair<const char*, std::optional<std::int32_t>> codes[] = {
        {"BYTORDA", p.bytorda}, {"BYTORDP", p.bytordp}, {"DTYPA", p.dtypa}, {"DTYPP", p.dtypp}};
    for (const auto& [key, value] : codes) {
        if (value)
            append(bytes, recordI32(key, *value));
    }
    return bytes;
}

std::vector<std::uint8_t> paramFile(const Params& params, bool text) {
    if (!text)
        return paramRecords(params);
    const std::string t = jcampText(params);
    return std::vector<std::uint8_t>(t.begin(), t.end());
}

std::string writeUxnmrText(const TempDir& dir, const std::vector<std::int32_t>& samples,
                           const Params& acqus, const Params& procs) {
    // All three files lie side by side in dir, without the pdata/1 level of writeUxnmrExperiment.
    dir.write("acqus", jcampText(acqus));
    dir.write("procs", jcampText(procs));
    return dir.write("1r", int32Bytes(samples));
}

std::string writeUxnmrExperiment(const TempDir& dir, const std::vector<std::uint8_t>& data,
                                 const Params& acquisition, const Params& processing,
                                 const ExperimentNames& names, const std::string& experiment) {
    // Plain string joining, hence the '/' that experiment must end in: "7/" leads to "7/pdata/1/",
    // while "7" would give "7pdata/1/".
    const std::string pdata = experiment + "pdata/1/";
    dir.write(experiment + names.acquisition, paramFile(acquisition, names.text));
    dir.write(pdata + names.processing, paramFile(processing, names.text));
    return dir.write(pdata + names.data, data);
}

}  // namespace qolmar::test
