// The driver of a conversion: it runs an export or a parameter load step by step through the
// format operations of the formats involved, over the state of one conversion
// (convert/ConversionState.h), and reconciles the parameters between reading and writing
// (NormalizeParameters). It finds the operations of a format code in the catalog it is given
// (the registry of the families) and names no family itself.
//
// The data are streamed: one block of at most 8192 values at a time passes from the input data
// file through the value buffer (doubles, real and imaginary values interleaved where the
// data are complex) to the output, rescaled once for the output format; the whole spectrum is
// never held. Input files are only read, so a run whose output replaces its own input reads the
// old files to the end before they are replaced, however the names are spelled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteOrder.h"
#include "convert/ConversionState.h"
#include "convert/ExportStatus.h"
#include "convert/FormatOperations.h"
#include "convert/ParamList.h"
#include "platform/HeapBudget.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

// An input held in memory in place of input files: the parameter bytes as the input format's
// ReadHeader forms them in the header buffer (firstPartLength: where the first of its two
// parameter files ends, for the formats that have two), and the values as its blocks pass them
// (a processed spectrum's real and imaginary values interleaved), which the run takes over, as
// it holds a text format's values decoded whole. The values are whole numbers (a processed
// spectrum's stored integers), held in 32 bits: the same values in half the memory of doubles.
struct MemoryInput {
    ByteView parameters;
    std::size_t firstPartLength = 0;
    HeapArray<std::int32_t> values;
    bool imaginary = false;  // the values include an imaginary part
};

// The arguments of an export run. The names are what the formats expect (see
// formats/SpectrumExport.h): a file, a base path, or a directory ending in the separator, by the
// family's set form; an empty data name means the data share the parameter file. start and
// count are stored values of the input and are rounded down to even.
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
    // Non-null: the input is this, in the layout of inputFormat, and the input names only name
    // it (they open no file).
    MemoryInput* memoryInput = nullptr;
    // The observed nucleus the output names ("13C"), replacing what the input names; empty: the
    // input's.
    std::string nucleus;
    // A processed spectrum's imaginary part too, where the output can hold it as a page of its own
    // (a file of pages); a decay is always written whole.
    bool complexPages = false;
};

class Converter {
  public:
    static constexpr std::size_t kBufferBytes = ConversionState::kBufferBytes;
    static constexpr std::size_t kBufferValues = ConversionState::kBufferValues;

    Converter(HeapBudget& heap, const FormatCatalog& formats) : state_(heap), formats_(&formats) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the input file set into the output file set. Nothing of a failed run remains.
    ExportStatus RunExport(const ExportRequest& request);
    // Reads the values of the input file set the request names (its input names and format, its
    // processed flag and range; the output fields are not used) into values, as a run hands them
    // to a writer: at the transfer's precision, real and imaginary values interleaved for a
    // processed spectrum, a decay's values beyond its time domain as 0, missing values as 0.
    // values is allocated from the heap for count values; nothing is written. InvalidRange for
    // a count of 0.
    ExportStatus ReadValues(const ExportRequest& request, HeapArray<double>& values);
    // The final names the last successful RunExport wrote, in the order they were formed.
    const std::vector<std::string>& writtenFiles() const { return written_; }
    // After a failed RunExport: the output file (or folder) that failed, with the host's reason
    // where it gave one; both empty when the failure was no output's.
    const std::string& failedOutput() const { return state_.failedOutput(); }
    const std::string& failureReason() const { return state_.failureReason(); }

    // Reads the parameters of a file of format 1, 3 to 8 into target, which receives every
    // parameter the load produced, read and derived, and replaces what it held. fileName is the
    // parameter name of the file's name pair (namePair in formats/SpectrumExport.h: the file, the
    // base path, the directory); every file is taken as a processed spectrum, so that a set's
    // processing parameters are read too, and a file set without processing
    // parameters (a free induction decay) is then read as a decay ("FT done" 0). A parameter file
    // that cannot be read gives the dictionary's defaults (or zeros in the fixed layouts), and
    // the status says so. The list is as the files count: where a run's "size" counts the two
    // values of each point of a processed spectrum, the list's counts its points, as the data
    // file holds them, and "Hz per point" is the step between them.
    ExportStatus LoadParameterList(std::string_view fileName, FileFormat format, ParamList& target);

    // Derives and reconciles the parameters of the state; current is the format whose rules
    // apply. The steps, in this order:
    //   takeProcessedFlag         "FT done" from the run, and the status bits from "data status"
    //                             (or "data status" from the bits)
    //   countValuesOfPairs        a "size" that counts complex points becomes values (doubled)
    //   deriveStep                "Hz per point" = width / (size - 1), not for one point
    //   narrowToRange             size, offset and width of the range start .. start + count - 1,
    //                             and whether the range is a part of the input
    //   deriveWidthInPpm          "width PPM" = width / frequency, for a frequency above 1 MHz:
    //                             the width of the values written
    //   deriveSpectrumReference   SR = -((offset - O1) + width / 2)
    //   coverTimeDomain           a size that does not cover the time domain takes it
    //   limitTimeDomain           the time domain never exceeds the size
    //   takeAmplitudes            the maximum and minimum from the run's maximum amplitude
    void NormalizeParameters(const FormatOperations& current);

    // The state of the run the operations work on.
    ConversionState& state() { return state_; }
    const ConversionState& state() const { return state_; }

  private:
    ExportStatus readParameters(const FormatOperations& ops, MemoryInput* memory = nullptr);
    ExportStatus overlay(const FormatOperations& ops, ByteView header);
    // Refuses, before anything is written, a set that qolmar could not read back: a data file too
    // short to be recognised or longer than a spectrum holds.
    ExportStatus checkReadableBack(const FormatOperations& ops) const;
    ExportStatus writeParameters(const FormatOperations& ops);
    ExportStatus transfer(const FormatOperations& in, const FormatOperations& out);

    void takeProcessedFlag();
    void deriveWidthInPpm();
    void countValuesOfPairs(const FormatOperations& current);
    void deriveStep();
    void narrowToRange(const FormatOperations& current);
    void deriveSpectrumReference();
    void coverTimeDomain();
    void limitTimeDomain();
    void takeAmplitudes();
    // After the normalisation of a parameter load: "size" in points and the step between them.
    void countPoints(const FormatOperations& current);

    ConversionState state_;
    const FormatCatalog* formats_;
    std::vector<std::string> written_;
};

}  // namespace qolmar
