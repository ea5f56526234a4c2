// The UXNMR readers on arbitrary file sets. Input: one flag byte, then the parts data file,
// acquisition file and processing file (fuzz/Parts.h). Flags: bit 0 the text variant; bit 1
// the data file is "fid" (else "1r"); bit 2 the acquisition file is "acqu" (else "acqus"); bit 3
// the processing file is "proc" (else "procs"); bit 4 no processing file; bit 5 the reader is
// given the list's name "FT" for the "1r".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzFiles.h"
#include "Parts.h"
#include "formats/uxnmr/UxnmrReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    const auto parts = fuzz::splitParts(data + 1, size - 1, 3);
    static const bool madePdata = [] {
        std::error_code ec;
        std::filesystem::create_directories(fuzz::workDir() + "pdata/1", ec);
        return !ec;
    }();
    (void)madePdata;
    for (const char* name : {"fid", "1r", "acqu", "acqus", "proc", "procs"}) {
        fuzz::removeFile(name);
        fuzz::removeFile(std::string("pdata/1/") + name);
    }
    const bool fid = (flags & 2) != 0;
    const std::string here = (flags & 64) != 0 ? "pdata/1/" : "";
    fuzz::writeFile(here + (fid ? "fid" : "1r"), parts[0].data, parts[0].size);
    fuzz::writeFile((flags & 4) != 0 ? "acqu" : "acqus", parts[1].data, parts[1].size);
    if ((flags & 16) == 0)
        fuzz::writeFile(here + ((flags & 8) != 0 ? "proc" : "procs"), parts[2].data, parts[2].size);

    const std::string opened = here + (fid ? "fid" : ((flags & 32) != 0 ? "FT" : "1r"));
    const FileFormat variant = (flags & 1) != 0 ? FileFormat::UxnmrAscii : FileFormat::UxnmrBinary;
    HeapBudget heap;
    {
        Spectrum spectrum(heap);
        fuzz::initSpectrum(spectrum);
        const ReadStatus status = readUxnmr(spectrum, fuzz::workDir() + opened, variant);
        fuzz::checkLoad(spectrum, status, heap);
    }
    return 0;
}
