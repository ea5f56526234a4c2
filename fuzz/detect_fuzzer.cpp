// Format detection, and then the reader it picks, on arbitrary file sets. Input: a name byte,
// a companion byte, then the parts data file, "s.aqs", "acqu", "ACQUS", "s.fqs" and "procs"
// (fuzz/Parts.h). The companion byte's bits 0-4 say which of the five companions exist.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "FuzzFiles.h"
#include "Parts.h"
#include "formats/DetectFormat.h"
#include "formats/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    if (size < 2)
        return 0;
    static const char* const kNames[] = {"s.fid", "S.1R", "s.dat",  "1r",
                                         "FID",   "fid",  "1R.DAT", "s"};
    static const char* const kCompanions[] = {"s.aqs", "acqu", "ACQUS", "s.fqs", "procs"};
    constexpr std::size_t kCompanionCount = std::size(kCompanions);
    const char* name = kNames[data[0] & 7];
    const std::uint8_t present = data[1];
    const auto parts = fuzz::splitParts(data + 2, size - 2, kCompanionCount + 1);

    for (const char* n : kNames)
        fuzz::removeFile(n);
    for (const char* n : kCompanions)
        fuzz::removeFile(n);
    const std::string path = fuzz::writeFile(name, parts[0].data, parts[0].size);
    for (std::size_t i = 0; i < kCompanionCount; ++i) {
        if ((present >> i) & 1)
            fuzz::writeFile(kCompanions[i], parts[i + 1].data, parts[i + 1].size);
    }

    const FileFormat format = detectFormat(path, static_cast<std::int64_t>(parts[0].size));
    if (format == FileFormat::Xl100 || static_cast<int>(format) > 8)
        __builtin_trap();
    HeapBudget heap;
    {
        Spectrum spectrum(heap);
        fuzz::initSpectrum(spectrum);
        const ReadStatus status = readSpectrum(spectrum, path, format);
        if (format == FileFormat::Default) {
            if (status != ReadStatus::NoFormat || spectrum.loaded)
                __builtin_trap();
        } else {
            fuzz::checkLoad(spectrum, status, heap);
        }
    }
    return 0;
}
