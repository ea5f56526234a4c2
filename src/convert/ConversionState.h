// The state of one conversion: what an export run or a parameter load shares with the format
// operations of the formats involved (names, the ParamList, the range and the counters, the
// transfer buffers (32 KB of raw bytes, as many values as doubles), the header buffer, the open
// input files and the output set being written), and the machinery the operations share (keyword
// search, block counting). The Converter (convert/Converter.h) drives a run over one such state.
//
// Every output file is a ReplacementFile: written under a temporary name in its own directory,
// and put onto its final name only after every file of the set has been written and flushed
// (commitOutputs). A run that fails at any step removes its temporaries (release), and every
// final name keeps its old contents; a run killed during the final renames leaves each name old
// or complete-new.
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
#include "convert/ExportStatus.h"
#include "convert/ParamList.h"
#include "load/LoadReport.h"
#include "platform/HeapBudget.h"
#include "platform/HostFile.h"
#include "platform/ReplacementFile.h"
#include "spectrum/ParamDef.h"

namespace qolmar {

class ConversionState {
  public:
    static constexpr std::size_t kBufferBytes = 32768;
    // The value buffer holds as many values as the raw buffer holds 4-byte values, as doubles:
    // a 32-bit integer passes exactly, whatever the output does with it.
    static constexpr std::size_t kBufferValues = kBufferBytes / sizeof(std::int32_t);

    explicit ConversionState(HeapBudget& heap) : heap_(&heap) {}
    ConversionState(const ConversionState&) = delete;
    ConversionState& operator=(const ConversionState&) = delete;

    // Begins a run: allocates the transfer buffers and sets every field to its start (the range
    // rounded down to even); nothing of a previous run carries over. NoMemory when the heap
    // cannot spare the buffers.
    ExportStatus begin(std::uint8_t processedFlag, std::int32_t startValue,
                       std::int32_t countValue);
    // Ends a run: closes the files, removes the temporaries of an output set not committed,
    // releases the buffers and the parameters.
    void release();
    // Puts every file of the output set onto its final name, once all are complete and on disk;
    // the final names in the order the files were formed. OutputNotWritable or RenameFailed on
    // failure.
    ExportStatus commitOutputs(std::vector<std::string>& written);
    // Forgets the folders createOutputFolder made; a failed run first removes them, once they
    // are empty again.
    void settleCreatedFolders(bool runFailed);

    // ---- What the format operations read and write during the run. ----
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
    // How the input data file stores its values, where the input's parameters say so;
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
    // labelled-record text (a spectrometer's acqus and procs): the writers of today's formats keep
    // every parameter of them. Empty for the other inputs.
    std::string inputAcquisitionText, inputProcessingText;
    // The values of an input decoded whole when its parameters are read (a text format), in
    // the order the blocks pass them (real and imaginary interleaved for a processed spectrum);
    // empty for the formats read block by block. decodedImaginary: they include an imaginary
    // part of the input's own.
    HeapArray<double> decodedInput;
    // The values of an input held in memory, whole numbers in 32 bits (MemoryInput), read as
    // decodedInput is; empty otherwise.
    HeapArray<std::int32_t> decodedWords;
    bool decodedImaginary = false;
    // Whether the input is held in memory (ExportRequest::memoryInput): its parameters were given
    // as bytes and its values as decodedWords, and it has no files.
    bool inputInMemory = false;
    // Whether a writer of pages writes a processed spectrum's imaginary part as a page of its own
    // (the request's complexPages).
    bool complexPages = false;
    // The integers of a page that follows the whole of another in the output (the imaginary page
    // of a file of pages), held until the last block: the one part of the values a run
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
    // false: an existing output file fails the run (OutputExists).
    void setReplaceExisting(bool replace) { replaceExisting_ = replace; }
    // Records path as the output that failed with status, and the host's reason for it.
    ExportStatus outputFailed(ExportStatus status, std::string_view path);
    // After a failed run: the output file (or folder) that failed, with the host's reason where
    // it gave one; both empty when the failure was no output's.
    const std::string& failedOutput() const { return failedOutput_; }
    const std::string& failureReason() const { return failureReason_; }
    // Forgets the output that failed, before a run.
    void clearFailure();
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
    // The block of decodedInput (or decodedWords) at start + counter (at most kBufferValues values; the values
    // past its end read as 0), zeroed beyond the time domain and counted: how a run reads an
    // input decoded whole.
    void readDecodedBlock();
    // The zero values a block writes when the input delivered nothing more: at most maxValues,
    // never beyond count; counted.
    std::size_t countPadding(std::size_t maxValues);

    // The writers of today's formats never name no nucleus: where nothing named one, the
    // proton's, and the run says it assumed it.
    void nameNucleus();

  private:
    struct Output {
        std::string finalName;
        ReplacementFile file;
        std::size_t unflushed = 0;  // bytes written since the disk was last handed them
    };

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
    std::string failedOutput_, failureReason_;
    std::vector<std::string> createdFolders_;  // by this run, in the order created
};

}  // namespace qolmar
