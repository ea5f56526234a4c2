// The DISNMR reader on arbitrary bytes: the whole input is the file.
#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "formats/disnmr/DisnmrReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    const std::string path = fuzz::writeFile("s.dis", data, size);
    HeapBudget heap;
    {
        Spectrum spectrum(heap);
        fuzz::initSpectrum(spectrum);
        const ReadStatus status = readDisnmr(spectrum, path);
        fuzz::checkLoad(spectrum, status, heap);
    }
    return 0;
}
