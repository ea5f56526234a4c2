// The converter on arbitrary file sets. Input: one flag byte, then the parts data file,
// acquisition file and processing file (fuzz/Parts.h). Flags: bits 0-1 the input format (5 to
// 8), bit 2 a processed spectrum (else a decay), bits 3-4 the output format (5 to 8), bit 5 the
// in-memory header laid over the parameters, bits 6-7 the kind of run: 0 that output format,
// 2 a TopSpin folder and 3 a JCAMP-DX file in its place. Each input is loaded as a parameter list
// and converted; a run must free all it booked, report a known status, and leave either its
// whole output set (success) or nothing of it (failure).
//
// Kind 1 takes the input as one file of a single-file family instead, the whole first part:
// bits 0-1 pick CALM, PCNMR or DISNMR (3 is CALM again). It is loaded as a parameter list, and by
// its reader as the viewer loads it; a spectrum that loads is written by the CALM writer (bit 5:
// every sample, else the middle half of the window) and exported into PCNMR or DISNMR (bit 3),
// each output whole (a CALM file 512 + 2 x its size bytes long) or absent.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "FuzzFiles.h"
#include "Parts.h"
#include "common/ByteOrder.h"
#include "convert/Converter.h"
#include "formats/FormatRegistry.h"
#include "formats/Readers.h"
#include "formats/SpectrumExport.h"
#include "formats/calm/CalmWriter.h"

namespace {

namespace fs = std::filesystem;
using qolmar::ExportTarget;
using qolmar::FileFormat;
using qolmar::ModernTarget;

constexpr FileFormat kFormats[] = {FileFormat::Winnmr, FileFormat::UxnmrBinary,
                                   FileFormat::UxnmrAscii, FileFormat::WinnmrAscii};

bool uxnmr(ExportTarget f) {
    return f == FileFormat::UxnmrBinary || f == FileFormat::UxnmrAscii;
}

// The targets written into a folder.
bool folder(ExportTarget f) {
    return uxnmr(f) || f == ModernTarget::Topspin;
}

void require(bool condition) {
    if (!condition)
        std::abort();
}

constexpr FileFormat kSingleFormats[] = {FileFormat::Calm, FileFormat::Pcnmr, FileFormat::Disnmr,
                                         FileFormat::Calm};

void singleFile(std::uint8_t flags, const qolmar::fuzz::Part& file) {
    using namespace qolmar;
    const FileFormat from = kSingleFormats[flags & 3];
    const FileFormat to = (flags & 8) != 0 ? FileFormat::Disnmr : FileFormat::Pcnmr;
    const std::string& dir = fuzz::workDir();
    std::error_code ec;
    fs::remove(dir + "out.cal", ec);
    fs::remove(dir + "out.x", ec);
    const std::string input = fuzz::writeFile("single", file.data, file.size);

    HeapBudget heap;
    Converter converter(heap, registeredFormats());
    {
        ParamList list;
        const auto status = converter.LoadParameterList(input, from, list);
        require(static_cast<int>(status) <= static_cast<int>(ExportStatus::InvalidRange));
    }
    require(heap.held() == 0);
    {
        Spectrum spectrum(heap);
        fuzz::initSpectrum(spectrum);
        if (readSpectrum(spectrum, input, from) == ReadStatus::Success) {
            const CalmRange range = (flags & 32) != 0 ? CalmRange::Whole : CalmRange::Shown;
            const std::int32_t quarter = (spectrum.lastShown - spectrum.firstShown) / 4;
            spectrum.firstShown += quarter;
            spectrum.lastShown -= quarter;
            const std::string calm = dir + "out.cal";
            const ExportStatus written = WriteCalmFile(spectrum, calm, range);
            if (written == ExportStatus::Success) {
                const auto bytes = fs::file_size(calm, ec);
                std::uint8_t head[6] = {};
                std::FILE* f = std::fopen(calm.c_str(), "rb");
                require(f != nullptr && std::fread(head, 1, 6, f) == 6);
                std::fclose(f);
                const auto n = static_cast<std::int32_t>(loadLe32(head + 2));
                require(n > 0 && bytes == 512u + 2u * static_cast<std::uintmax_t>(n));
            } else {
                require(!fs::exists(calm, ec));
            }
            const ExportResult result =
                ExportSpectrum(converter, spectrum, dir + "out.x", to, true);
            require(static_cast<int>(result.status) <=
                    static_cast<int>(ExportStatus::InputParametersLost));
            require(fs::exists(dir + "out.x", ec) == (result.status == ExportStatus::Success));
        }
    }
    require(heap.held() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    const int kind = flags >> 6;
    if (kind == 1) {
        singleFile(flags, fuzz::Part{data + 1, size - 1});
        return 0;
    }
    const FileFormat from = kFormats[flags & 3];
    const bool processed = (flags & 4) != 0;
    ExportTarget to = kFormats[(flags >> 3) & 3];
    if (kind >= 2)
        to = kind == 3 ? ModernTarget::Jcamp : ModernTarget::Topspin;
    const auto parts = fuzz::splitParts(data + 1, size - 1, 3);

    const std::string& dir = fuzz::workDir();
    std::error_code ec;
    fs::remove_all(dir + "in", ec);
    fs::remove_all(dir + "out", ec);
    for (const char* ext : {".aqs", ".fqs", ".fid", ".1r", ".1i", ".jdx"})
        fs::remove(dir + "out" + ext, ec);
    fs::create_directory(dir + "in", ec);
    std::string input;
    if (uxnmr(from)) {
        input = fuzz::writeFile(processed ? "in/1r" : "in/fid", parts[0].data, parts[0].size);
        fuzz::writeFile("in/acqus", parts[1].data, parts[1].size);
        fuzz::writeFile("in/procs", parts[2].data, parts[2].size);
    } else {
        input = fuzz::writeFile(processed ? "in/s.1r" : "in/s.fid", parts[0].data, parts[0].size);
        fuzz::writeFile("in/s.aqs", parts[1].data, parts[1].size);
        fuzz::writeFile("in/s.fqs", parts[2].data, parts[2].size);
    }
    const std::string output = folder(to)                  ? dir + "out/"
                               : to == ModernTarget::Jcamp ? dir + "out.jdx"
                                                           : dir + "out";
    if (folder(to))
        fs::create_directory(dir + "out", ec);

    HeapBudget heap;
    Converter converter(heap, registeredFormats());
    {
        ParamList list;
        const auto status =
            converter.LoadParameterList(namePair(from, input)->parameter, from, list);
        require(static_cast<int>(status) <= static_cast<int>(ExportStatus::UnknownDataForm));
        require(list.count() <= ParamList::kCapacity);
    }
    require(heap.held() == 0);

    // As many values as the data file holds, and a few more to pad.
    const auto values = static_cast<std::int32_t>(parts[0].size / 4) + 6;
    SpectrumHeader overlay{static_cast<std::uint8_t>(processed),
                           1,
                           values / 2,
                           400.0,
                           5000.0,
                           -1000.0,
                           5000.0 / values};
    const auto bytes = overlay.bytes();
    const auto in = namePair(from, input);
    const auto out = namePair(to, output);
    ExportRequest request;
    request.inputParameterName = in->parameter;
    request.inputDataName = in->data;
    request.outputParameterName = out->parameter;
    request.outputDataName = out->data;
    request.inputFormat = from;
    request.outputFormat = to;
    request.count = values;
    request.maximumAmplitude = static_cast<double>(flags) * 1000.0;
    request.processed = processed ? 1 : 0;
    if ((flags & 32) != 0) {
        request.overlay = ByteView(bytes.data(), bytes.size());
        request.overlayFormat = FileFormat::Calm;
    }
    const ExportStatus status = converter.RunExport(request);
    require(heap.held() == 0);
    require(static_cast<int>(status) <= static_cast<int>(ExportStatus::InputParametersLost));
    if (status == ExportStatus::Success) {
        require(!converter.writtenFiles().empty());
        for (const std::string& name : converter.writtenFiles())
            require(fs::is_regular_file(name, ec));
    } else {
        require(converter.writtenFiles().empty());
        std::size_t left = 0;
        if (folder(to)) {
            // A TopSpin run that failed removed the pdata folders it made.
            for (const auto& e : fs::directory_iterator(dir + "out", ec)) {
                (void)e;
                ++left;
            }
        } else {
            for (const char* ext : {".aqs", ".fqs", ".fid", ".1r", ".1i", ".jdx"})
                left += fs::exists(dir + "out" + ext, ec) ? 1 : 0;
        }
        require(left == 0);
    }
    return 0;
}
