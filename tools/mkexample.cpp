// Writes the synthetic example spectra the README and the demos use: a few Lorentzian lines on
// a little noise, as a processed UXNMR ASCII file set (1r with acqus and procs) in <dir>/uxnmr.
// No instrument data goes into the project; this program makes the examples at build time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/ByteOrder.h"

namespace {

// One peak: its position, its height as a fraction of the common scale 2.0e7, and its full width
// at half height.
struct Line {
    double ppm;
    double heightRel;
    double widthHz;
};

// Multiplying a ppm value by this gives Hz, the unit in which the peaks are computed.
constexpr double kSfo1 = 400.13;
constexpr double kSwHz = 6410.256410256;
constexpr int kTd = 65536;
constexpr int kSi = 32768;
// The position of the first point. The sweep covers about 16.02 ppm, so the last point lies near
// -4.02 ppm.
constexpr double kOffsetPpm = 12.0;

// Binary mode keeps the CRLF line ends of jcamp as they are on every platform.
bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string jcamp(const std::string& title, const std::vector<std::string>& records) {
    std::string text = "##TITLE= " + title + "\r\n##JCAMPDX= 5.0\r\n";
    for (const std::string& r : records)
        text += r + "\r\n";
    return text + "##END=\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qolmar-mkexample DIR\n");
        return 1;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "uxnmr";
    std::filesystem::create_directories(dir);

    // The last two peaks are 0.04 ppm or about 16 Hz apart, far more than their width of 1.2 Hz,
    // so they stay separate.
    const std::vector<Line> lines = {{7.26, 0.15, 1.2}, {3.65, 0.6, 2.0}, {3.40, 0.4, 1.5},
                                     {2.05, 1.0, 1.0},  {1.25, 0.8, 3.0}, {0.92, 0.9, 1.2},
                                     {0.88, 0.7, 1.2}};
    // There is one interval fewer than points, so the first and last points fall on the two ends
    // of the sweep, about 0.196 Hz per step.
    const double hzPerPoint = kSwHz / (kSi - 1);
    const double leftHz = kOffsetPpm * kSfo1;
    // The fixed seed gives the same noise on each run with the same standard library.
    std::mt19937 rng(20261222);
    std::normal_distribution<double> noise(0.0, 1500.0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kSi) * 4);
    for (int i = 0; i < kSi; ++i) {
        const double hz = leftHz - i * hzPerPoint;
        double y = 0;
        for (const Line& l : lines) {
            // The distance from the centre in half widths: at d = 1 the peak has dropped to half
            // its height.
            const double d = (hz - l.ppm * kSfo1) / (l.widthHz / 2);
            y += l.heightRel * 2.0e7 / (1.0 + d * d);
        }
        y += noise(rng);
        // Noise can make a point negative, so the value passes through a signed integer before its
        // bits are stored low byte first. Even all heights added up, 4.55 times 2.0e7, fit 32
        // bits.
        qolmar::storeLe32(bytes.data() + 4 * i,
                          static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lrint(y))));
    }
    std::ofstream data(dir / "1r", std::ios::binary);
    data.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    char sw[64], sf[64], off[64];
    std::snprintf(sw, sizeof sw, "##$SW_h= %.9f", kSwHz);
    std::snprintf(sf, sizeof sf, "##$SFO1= %.6f", kSfo1);
    std::snprintf(off, sizeof off, "##$OFFSET= %.6f", kOffsetPpm);
    // The chain stops at the first failure, so the parameter files are not written when the data
    // stream has failed.
    const bool ok =
        static_cast<bool>(data) &&
        writeText(dir / "acqus", jcamp("qolmar synthetic example, acquisition",
                                       {sf, sw, "##$TD= " + std::to_string(kTd)})) &&
        writeText(dir / "procs", jcamp("qolmar synthetic example, processing",
                                       {off, "##$SF= 400.13", "##$SI= " + std::to_string(kSi)}));
    if (!ok) {
        std::fprintf(stderr, "qolmar-mkexample: cannot write %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
