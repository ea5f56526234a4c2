// The converter on arbitrary file sets of the UXNMR family. Input: one flag byte, then the parts
// data file, acquisition file and processing file (fuzz/Parts.h). Flags: bits 0-1 the input
// format (5 to 8), bit 2 a processed spectrum (else a decay), bits 3-4 the output format (5 to
// 8), bit 5 the in-memory header laid over the parameters, bit 6 a modern output target in
// place of the format (bit 7: JCAMP-DX, else a TopSpin folder). Each input is loaded as a parameter
// list and converted; a run must free all it booked, report a known status, and leave either
// its whole output set (success) or nothing of it (failure).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzFiles.h"
#include "Parts.h"
#include "export/Converter.h"
#include "export/SpectrumExport.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qolmar;
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    const FileFormat from = kFormats[flags & 3];
    const bool processed = (flags & 4) != 0;
    ExportTarget to = kFormats[(flags >> 3) & 3];
    if ((flags & 64) != 0)
        to = (flags & 128) != 0 ? ModernTarget::Jcamp : ModernTarget::Topspin;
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
    Converter converter(heap);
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
    require(static_cast<int>(status) <= static_cast<int>(ExportStatus::OtherDataInOutput));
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
