// The conversion object: the shared state of an export run or a parameter load (names, open
// files, the two transfer buffers (32 KB of raw bytes, as many values as doubles), the ParamList,
// the range and the counters), the driver that runs a conversion step by step through the format
// operations of the formats involved, and the machinery the operations share (keyword search, block
// counting, NormalizeParameters).
//
// The data are streamed: one block of at most 8192 values at a time passes from the input data
// file through the value buffer (doubles, real and imaginary values interleaved where the data
// are complex) to the output, rescaled once for the output format; the whole spectrum is never
// held.
//
// Every output file is a ReplacementFile: written under a temporary name in its own directory,
// and put onto its final name only after every file of the set has been written and flushed. A
// run that fails at any step removes its temporaries, and every final name keeps its old
// contents; a run killed during the final renames leaves each name old or complete-new. Input
// files are only read, so a run whose output replaces its own input reads the old files to
// the end before they are replaced, however the names are spelled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteOrder.h"
#include "export/ExportStatus.h"
#include "export/ExportTarget.h"
#include "export/FormatOperations.h"
#include "export/ParamList.h"
#include "import/LoadReport.h"
#include "platform/HeapBudget.h"
#include "platform/HostFile.h"
#include "platform/ReplacementFile.h"
#include "spectrum/FileFormat.h"
#include "spectrum/ParamDef.h"

namespace qolmar {

// The arguments of an export run. The names are what the formats expect (see
// export/SpectrumExport.h): a file for the single-file formats, a base path for WIN-NMR, a
// directory ending in the separator for UXNMR; an empty data name means the data share the
// parameter file. start and count are stored values of the input and are rounded down to even.
struct ExportRequest {
    std::string inputParameterName;
    std::string inputDataName;
    std::string outputParameterName;
    std::string outputDataName;
    FileFormat inputFormat = FileFormat::Default;
    ExportTarget outputFormat = FileFormat::Default;  // a family code or a modern target
    std::int32_t start = 0;
    std::int32_t count = 0;
    double maximumAmplitude = 0.0;  // the scale reference of the integer output formats
    std::uint8_t processed = 1;     // 1 frequency domain, 0 free induction decay
    ByteView overlay;               // a header in memory in the layout of overlayFormat
    FileFormat overlayFormat = FileFormat::Default;  // Default: no overlay
    bool replaceExisting = true;  // false: an existing output file fails the run (OutputExists)
    // The observed nucleus the output names ("13C"), replacing what the input names; empty: the
    // input's.
    std::string nucleus;
    // A processed spectrum's imaginary part too, where the output can hold it as a page of its own
    // (JCAMP-DX NTUPLES); a decay is always written whole.
    bool complexPages = false;
};

class Converter {
  public:
    static constexpr std::size_t kBufferBytes = 32768;
    // The value buffer holds as many values as the raw buffer holds 4-byte values, as doubles:
    // a 32-bit integer passes exactly, whatever the output does with it.
    static constexpr std::size_t kBufferValues = kBufferBytes / sizeof(std::int32_t);

    explicit Converter(HeapBudget& heap) : heap_(&heap) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the input file set into the output file set. Nothing of a failed run remains.
    ExportStatus RunExport(const ExportRequest& request);
    // The final names the last successful RunExport wrote, in the order they were formed.
    const std::vector<std::string>& writtenFiles() const { return written_; }
    // After a failed RunExport: the output file (or folder) that failed, with the host's reason
    // where it gave one; both empty when the failure was no output's.
    const std::string& failedOutput() const { return failedOutput_; }
    const std::string& failureReason() const { return failureReason_; }

    // Reads the parameters of a file of format 1, 3 to 8 into target, which receives every
    // parameter the load produced, read and derived, and replaces what it held. fileName is the
    // parameter name of the file's name pair (namePair in export/SpectrumExport.h: the file, the
    // WIN-NMR base path, the UXNMR directory); every file is taken as a processed spectrum, so
    // that UXNMR processing parameters are read too, and a file set without processing
    // parameters (a free induction decay) is then read as a decay ("FT done" 0). A parameter file
    // that cannot be read gives the dictionary's defaults (or zeros in the fixed layouts), and
    // the status says so.
    ExportStatus LoadParameterList(std::string_view fileName, FileFormat format, ParamList& target);

    // ---- The run state the format operations work on. ----
    ParamList params;
    std::string inputParameterName, inputDataName, outputParameterName, outputDataName;
    std::span<const ParamDef> dictionary;
    float maximumAmplitude = 0.0f;
    std::size_t blockCount = 0;      // values of the current block
    std::size_t headerPosition = 0;  // write position in the header buffer during EncodeParam
    bool endFlag = false;
    std::uint8_t processed = 0;
    std::int32_t counter = 0;  // values transferred so far
    std::int32_t start = 0;
    std::int32_t count = 0;
    double timeDomainLimit = 0.0;  // acquired values; a FID's later values read as 0
    std::size_t headerBytes = 0;   // bytes actually read into the header buffer
    // Formats with an acquisition and a processing file: where the acquisition part of the header
    // buffer ends, once ReadHeader or the EncodeParam pass has formed it.
    std::size_t firstPartLength = 0;
    // How the input data file stores its values, where the input's parameters say so (UXNMR);
    // nothing when they name a form that cannot be read. The formats whose values have one
    // fixed form leave it as it is.
    std::optional<SampleForm> inputSamples;
    // Whether the input's processed spectrum has an imaginary part of its own (the input
    // format's HasImaginaryPart, once its data are open).
    bool inputHasImaginary = false;
    // Whether the run writes only a part of the input's values (NormalizeParameters tells):
    // then the processing parameters that describe the whole spectrum are brought to the part.
    bool rangeIsPart = false;
    // The parameter files the input was read from (those of the families with parameter files
    // of their own), so that a writer can tell when it would replace one of them.
    std::vector<std::string> inputParameterFiles;
    // The observed nucleus as the input's parameters name it ("1H", "13C"); empty when they do
    // not. The one text a run carries besides the ParamList's numbers.
    std::string nucleus;
    // Whether the output names a nucleus that nothing told (the writers of today's formats never
    // leave it "off"): the caller says so.
    bool nucleusAssumed = false;
    // Whether the input's values are integers that a 32-bit integer holds (the input format's
    // StoresIntegers): an output of 32-bit integers then takes them as they are, unscaled.
    bool integerInput = false;
    // The input's acquisition and processing parameter files as they were read, where they are
    // JCAMP-DX text (a spectrometer's acqus and procs): the writers of today's formats keep every
    // parameter of them. Empty for the other inputs.
    std::string inputAcquisitionText, inputProcessingText;
    // The values of an input decoded whole when its parameters are read (a text format), in
    // the order the blocks pass them (real and imaginary interleaved for a processed spectrum);
    // empty for the formats read block by block. decodedImaginary: they include an imaginary
    // part of the input's own.
    HeapArray<double> decodedInput;
    bool decodedImaginary = false;
    // Whether a writer of pages writes a processed spectrum's imaginary part as a page of its own
    // (the request's complexPages).
    bool complexPages = false;
    // The integers of a page that follows the whole of another in the output (the imaginary page
    // of a JCAMP-DX NTUPLES file), held until the last block: the one part of the values a run
    // holds whole.
    HeapArray<std::uint8_t> heldPage;

    HeapBudget& heap() const { return *heap_; }
    double* values() { return values_.data(); }
    std::uint8_t* raw() { return raw_.data(); }

    // The header buffer, zero-filled when allocated; empty outside a header read or write.
    std::span<std::uint8_t> header() { return {header_.data(), header_.size()}; }
    ExportStatus allocateHeader(std::size_t bytes);
    void releaseHeader() { header_.reset(); }

    enum class Slot { First, Second };
    // Opens path for reading into the slot (closing what it held). failure is the status of a
    // file that cannot be opened; a path over the limit gives PathTooLong.
    ExportStatus openInput(Slot slot, std::string_view path, ExportStatus failure);
    HostFile& input(Slot slot) { return slot == Slot::First ? firstInput_ : secondInput_; }
    const HostFile& input(Slot slot) const {
        return slot == Slot::First ? firstInput_ : secondInput_;
    }
    void closeInputs();
    // Reads up to n bytes from the slot; the number read, 0 at the end or for a slot without a
    // file. An input/output error gives failure.
    ExportStatus readInput(Slot slot, void* buffer, std::size_t n, std::size_t& got,
                           ExportStatus failure);

    // Starts a new file of the output set under path and makes it the slot's file. The file
    // the slot held before stays in the set.
    ExportStatus createOutput(Slot slot, std::string_view path);
    // Detaches both slots from their files (they stay in the set).
    void closeOutputs();
    // Appends n bytes to the slot's file; OutputNotWritable when that fails or the slot has
    // no file.
    ExportStatus writeOutput(Slot slot, const void* bytes, std::size_t n);
    bool hasOutput(Slot slot) const {
        return (slot == Slot::First ? firstOutput_ : secondOutput_) != nullptr;
    }
    // Records path as the output that failed with status, and the host's reason for it.
    ExportStatus outputFailed(ExportStatus status, std::string_view path);
    // Creates the folder path for the output set when it does not exist (its parent must). A run
    // that fails removes the folders it created, once they are empty again.
    ExportStatus createOutputFolder(std::string_view path);

    // The keyword search of the keyword formats: the offset of the first record (at 0,
    // recordSize, 2 x recordSize, ... while below the end - 8, and the offset reached tried once
    // more) of header whose bytes begin with keyword, compared exactly; -1 when there is none.
    static std::ptrdiff_t findKeyword(ByteView header, std::string_view keyword,
                                      std::size_t recordSize);

    // The block machinery the operations share. The values from timeDomainLimit on of a FID's
    // block of n values (at consecutive positions) read as 0.
    void zeroBeyondTimeDomain(std::size_t n);
    // Sets the block count to n values, cut so that the counter does not pass count (setting
    // the end flag), and counts them.
    void countBlock(std::size_t n);
    // The zero values a block writes when the input delivered nothing more: at most maxValues,
    // never beyond count; counted.
    std::size_t countPadding(std::size_t maxValues);

    // The writers of today's formats never name no nucleus: where nothing named one, the
    // proton's, and the run says it assumed it.
    void nameNucleus();

    // Derives and reconciles the parameters; current is the format whose rules apply.
    void NormalizeParameters(const FormatOperations& current);

  private:
    struct Output {
        std::string finalName;
        ReplacementFile file;
        std::size_t unflushed = 0;  // bytes written since the disk was last handed them
    };

    ExportStatus prepare(std::uint8_t processedFlag, std::int32_t startValue,
                         std::int32_t countValue);
    ExportStatus readParameters(const FormatOperations& ops);
    ExportStatus overlay(const FormatOperations& ops, ByteView header);
    // Refuses, before anything is written, a set that qolmar could not read back: a data file too
    // short to be recognised or longer than a spectrum holds.
    ExportStatus checkReadableBack(const FormatOperations& ops) const;
    ExportStatus writeParameters(const FormatOperations& ops);
    ExportStatus transfer(const FormatOperations& in, const FormatOperations& out);
    ExportStatus finish();
    void release();
    Output* slotOutput(Slot slot) { return slot == Slot::First ? firstOutput_ : secondOutput_; }

    HeapBudget* heap_;
    HeapArray<double> values_;
    HeapArray<std::uint8_t> raw_;
    HeapArray<std::uint8_t> header_;
    HostFile firstInput_, secondInput_;
    std::list<Output> outputs_;  // the output set, in the order the files were formed
    Output* firstOutput_ = nullptr;
    Output* secondOutput_ = nullptr;
    bool replaceExisting_ = true;
    std::vector<std::string> written_;
    std::string failedOutput_, failureReason_;
    std::vector<std::string> createdFolders_;  // by this run, in the order created
};

}  // namespace qolmar
