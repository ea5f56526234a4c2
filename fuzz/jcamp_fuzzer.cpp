// The JCAMP-DX reader on arbitrary text, as the viewer loads it and as the converter reads its
// parameters. Input: one flag byte, then the file. Flags: bit 0 a heap budget of 1 MiB (so that
// decoded points meet it); bits 1-2 the name (".jdx", ".DX", ".jcamp", ".dx").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "convert/Converter.h"
#include "convert/ParamList.h"
#include "formats/DetectFormat.h"
#include "formats/jcamp/JcampReader.h"
#include "formats/FormatRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    static const char* const kNames[] = {"s.jdx", "s.DX", "s.jcamp", "s.dx"};
    const std::string path = fuzz::workDir() + kNames[(flags >> 1) & 3];
    fuzz::writeFile(kNames[(flags >> 1) & 3], data + 1, size - 1);

    HeapBudget heap((flags & 1) != 0 ? std::size_t{1} << 20 : HeapBudget::kDefaultBytes);
    // Detection may name another family (a PCNMR key header, a DISNMR size): only its own
    // reader is run here.
    detectFormat(path, static_cast<std::int64_t>(size - 1));
    {
        Spectrum spectrum(heap);
        fuzz::initSpectrum(spectrum);
        const ReadStatus status = readJcamp(spectrum, path, nullptr);
        fuzz::checkLoad(spectrum, status, heap);
    }
    {
        Converter converter(heap, registeredFormats());
        ParamList params;
        converter.LoadParameterList(path, FileFormat::Jcamp, params);
    }
    if (heap.held() != 0)
        std::abort();
    fuzz::removeFile(kNames[(flags >> 1) & 3]);
    return 0;
}
