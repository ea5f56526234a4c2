// The WIN-NMR readers on arbitrary file sets. Input: one flag byte, then the parts data file,
// ".aqs" and ".fqs" (fuzz/Parts.h). Flags: bit 0 the text variant; bits 1-2 the extension the
// reader is given (".fid", ".1r", ".FT" for a ".1r" on disk, ".FID"); bit 3 no ".aqs"; bit 4
// no ".fqs".
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "Parts.h"
#include "formats/uxnmr/WinnmrReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    const auto parts = fuzz::splitParts(data + 1, size - 1, 3);
    static const char* const kOpened[] = {"w.fid", "w.1r", "w.FT", "w.FID"};
    static const char* const kOnDisk[] = {"w.fid", "w.1r", "w.1r", "w.FID"};
    const int choice = (flags >> 1) & 3;
    for (const char* name : {"w.fid", "w.1r", "w.FID", "w.aqs", "w.fqs"})
        fuzz::removeFile(name);
    fuzz::writeFile(kOnDisk[choice], parts[0].data, parts[0].size);
    if ((flags & 8) == 0)
        fuzz::writeFile("w.aqs", parts[1].data, parts[1].size);
    if ((flags & 16) == 0)
        fuzz::writeFile("w.fqs", parts[2].data, parts[2].size);

    const FileFormat variant = (flags & 1) != 0 ? FileFormat::WinnmrAscii : FileFormat::Winnmr;
    HeapBudget heap;
    {
        Spectrum spectrum(heap);
        fuzz::initSpectrum(spectrum);
        const ReadStatus status = readWinnmr(spectrum, fuzz::workDir() + kOpened[choice], variant);
        fuzz::checkLoad(spectrum, status, heap);
    }
    return 0;
}
