/*
 * Computes test values from fixed formulas and stores them together with their parameter files.
 * writeSpectrumSet makes the values as doubles, converts them to the number type of the chosen
 * layout and hands the bytes to TempDir::write. The format settles two things separately: text or
 * binary parameters, and a directory of 32-bit integers or a common base name with 32-bit floats.
 * The values depend only on the arguments, so a test can recompute them.
 */
#include "support/SpectrumSets.h"

#include <cmath>
#include <filesystem>

#include "support/FamilyFixtures.h"
#include "support/UxnmrFixture.h"

namespace qolmar::test {

namespace {

// Rounds to the nearest integer, halves away from zero: 2.5 becomes 3.
std::vector<std::int32_t> asInt32(const std::vector<double>& v) {
    std::vector<std::int32_t> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<std::int32_t>(std::lround(v[i]));
    return out;
}

std::vector<float> asFloat(const std::vector<double>& v) {
    return std::vector<float>(v.begin(), v.end());
}

}  // namespace

std::vector<double> realValues(int n, bool processed) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (processed) {
            // A peak of 1e6 at 0.3 n and a negative one of 4e5 at 0.7 n, 4 and 9 points wide at
            // half height to each side; i % 7 adds a ripple of 0 to 600.
            const double a = (i - 0.3 * n) / 4.0, b = (i - 0.7 * n) / 9.0;
            v[i] = 1.0e6 / (1.0 + a * a) - 4.0e5 / (1.0 + b * b) + (i % 7) * 100.0;
        } else {
            // The envelope falls by a factor e every 0.2 n points, to about 6700 at the end.
            v[i] = 1.0e6 * std::exp(-i / (0.2 * n)) * std::cos(i * 0.3);
        }
    }
    return v;
}

std::vector<double> imaginaryValues(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = (i - 0.3 * n) / 4.0;
        // Zero at the peak's centre, with extremes of 4e5 four points to either side.
        v[i] = 8.0e5 * a / (1.0 + a * a);
    }
    return v;
}

std::string writeSpectrumSet(const TempDir& dir, std::string_view sub, const SetSpec& spec) {
    const Params acquisition{.widthHz = spec.widthHz, .td = spec.td, .freq = spec.freq};
    const Params processing{.si = spec.points, .freq = spec.freq, .offsetPpm = spec.offsetPpm};
    const std::vector<double> real = realValues(spec.points, spec.processed);
    const std::vector<double> imaginary = imaginaryValues(spec.points);
    const bool text =
        spec.format == FileFormat::UxnmrAscii || spec.format == FileFormat::WinnmrAscii;
    const auto params = [&](const Params& p) {
        if (text) {
            const std::string t = jcampText(p);
            return std::vector<std::uint8_t>(t.begin(), t.end());
        }
        return paramRecords(p);
    };
    const std::string name(sub);
    if (spec.format == FileFormat::UxnmrBinary || spec.format == FileFormat::UxnmrAscii) {
        std::filesystem::create_directories(dir.path() / name);
        const std::string d = name + "/";
        dir.write(d + "acqus", params(acquisition));
        // A decay returns before the processing file, so it carries no SI or OFFSET.
        if (!spec.processed)
            return dir.write(d + "fid", int32Bytes(asInt32(real)));
        dir.write(d + "procs", params(processing));
        if (spec.imaginary)
            dir.write(d + "1i", int32Bytes(asInt32(imaginary)));
        return dir.write(d + "1r", int32Bytes(asInt32(real)));
    }
    dir.write(name + ".aqs", params(acquisition));
    if (!spec.processed)
        return dir.write(name + ".fid", float32Bytes(asFloat(real)));
    dir.write(name + ".fqs", params(processing));
    if (spec.imaginary)
        dir.write(name + ".1i", float32Bytes(asFloat(imaginary)));
    return dir.write(name + ".1r", float32Bytes(asFloat(real)));
}

}  // namespace qolmar::test
