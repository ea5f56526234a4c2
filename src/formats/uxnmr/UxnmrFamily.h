// The format operations the UXNMR family shares: formats 6 "UXNMR BINARY" and 7 "UXNMR ASCII"
// (formats/uxnmr/UxnmrOperations.h), their WIN-NMR twins 5 and 8
// (formats/uxnmr/WinnmrOperations.h), and the experiment folder of today's spectrometer software
// (formats/topspin/TopspinOperations.h), which is UXNMR ASCII with other names, rows and line ends.
// The parameters are an acquisition and a processing file, as binary records or JCAMP-DX text
// (UxnmrParamFiles.cpp); the data are headerless files, one "fid" for a free induction decay, the
// "1r" and "1i" pair for a processed spectrum (UxnmrFamily.cpp). The layouts are in
// formats/uxnmr/UxnmrLayout.h, the dictionaries in formats/uxnmr/UxnmrDictionary.h. What a twin
// decides for itself: its file names, which of them it reads, and the form of its data values.
//
// In the value buffer a processed spectrum is interleaved, real value k at 2k and imaginary
// value k at 2k + 1; a decay's values are consecutive. A block is 8192 values of a decay or
// 4096 points of a processed spectrum, and never more values than the 32 KB raw buffer holds
// in the input's stored form (4096 values of a decay of 8-byte values).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/FormatOperations.h"
#include "formats/uxnmr/ParamReaders.h"

namespace qolmar {

// The number of the parameter label ("NC_proc" for "##$NC_proc= -6") in a JCAMP-DX parameter
// text, exactly as spelled; nothing when the text has no such line or its value is no number.
std::optional<double> parameterNumber(std::string_view text, std::string_view label);

// One labelled record of a JCAMP-DX parameter text: its "##" line and the lines up to the next
// one (an array's values, "$$" comments); label without "##" and "$", value the text after "="
// without the blanks and line end around it.
struct ParamRecord {
    std::string_view label, value, text;
};
std::vector<ParamRecord> parameterRecords(std::string_view text);
// Appends the lines of a record to text with the line ends of today's files (LF; the files of
// older software end their lines in CR LF).
void appendRecord(std::string& text, std::string_view record);
// The text of a "##$" record's value as the file writes it ("<zg30>", "no"): its first line,
// without the blanks around it, when that is neither a number nor the start of an array
// ("(0..63)"); nothing for those and for an empty value.
std::optional<std::string> parameterText(std::string_view value);
// The records "##$LABEL= text" (each ending in lineEnd, in the list's order) of the texts of
// the run's list that the input's parameter files do not hold and no row of rows writes: those
// a JCAMP-DX input gave.
std::string listedTextRecords(const ConversionState& c, std::span<const ParamDef> rows,
                              std::string_view lineEnd);

class UxnmrFamilyOperations : public FormatOperations {
  public:
    enum class Encoding { Records, Text };

    FileFormat Format() const override { return twin_.format; }
    ExportStatus OpenInputData(ConversionState& c, std::string_view name) const override;
    ExportStatus OpenOutputData(ConversionState& c, std::string_view name) const override;
    ExportStatus ReadBlock(ConversionState& c) const override;
    ExportStatus WriteBlock(ConversionState& c) const override;
    ExportStatus ReadHeader(ConversionState& c) const override;
    ExportStatus WriteHeader(ConversionState& c) const override;
    std::size_t PointSize() const override { return 4; }
    std::size_t HeaderSize() const override;
    void DecodeParam(ConversionState& c, ByteView header, std::size_t row) const override;
    void EncodeParam(ConversionState& c, std::size_t row) const override;
    std::span<const ParamDef> SelectDictionary() const override;
    std::size_t BlockPoints(const ConversionState& c) const override;
    std::size_t RecordSize() const override;
    ExportStatus SeekData(ConversionState& c) const override;

    // A processed spectrum's "size" counts points, each a pair of values; a decay's counts its
    // values already, so doubling it would halve the decay's spectral width on the way out.
    bool SizeCountsPairs(const ConversionState& c) const override;
    // Only a 1i (.1i) that is there gives imaginary values.
    bool HasImaginaryPart(const ConversionState& c) const override;
    // Runs the reader's key tables over the parameter files as they were read (the acquisition
    // part, then for a processed spectrum the processing part), so that the spectrometer
    // frequency, the width and the offset are those the viewer shows (a processing file's "$SF"
    // and "$SW_p" are no rows of the dictionary, and a row a file lacks would give its default).
    // The text form also takes the observed nucleus ("$NUC1", else "$NUCLEUS"), the files'
    // texts under their labels, and P1 and D1 for a pulse width and a recycle delay that the
    // legacy keys leave at 0.
    void AdjustForInput(ConversionState& c, ByteView header) const override;
    void AdjustForOutput(ConversionState& c) const override;
    // A processed spectrum's values are split between 1r and 1i.
    std::int64_t DataFileValues(const ConversionState& c) const override;
    std::int64_t MinimumDataFileValues() const override { return kMinimumDataValues; }
    // The 128 bytes detection reads of a headerless data file, in 4-byte values.
    static constexpr std::int64_t kMinimumDataValues = 32;
    // The written parameter files, the status copies the writer adds, and the data files.
    std::vector<std::string> OutputFiles(std::string_view name, bool processed) const override;

    Encoding encoding() const { return twin_.encoding; }

    // How the text form writes its lines: what a title row stands for, the line end, and the
    // rows of the acquisition file (the title row first, the "END" row last).
    struct TextForm {
        std::string_view titleLines;
        std::string_view lineEnd;
        std::size_t acquisitionRows;
    };

    // What a twin decides for itself that is a value or a codec rather than a rule, given at
    // construction.
    struct Twin {
        FileFormat format = FileFormat::Default;
        Encoding encoding = Encoding::Records;
        // DecodeValues and EncodeValues of the twin's data values, and the bytes of one stored
        // value of the input data files.
        void (*decodeValues)(ConversionState& c, const std::uint8_t* raw, double* values,
                             std::size_t& n) = nullptr;
        void (*encodeValues)(ConversionState& c, const double* values, std::uint8_t* raw,
                             std::size_t& n) = nullptr;
        std::size_t (*inputValueBytes)(const ConversionState& c) = nullptr;
        // Whether the input's values are 32-bit integers (StoresIntegers); null: never.
        bool (*storesIntegers)(const ConversionState& c) = nullptr;
        // Whether a free induction decay's processing parameters are read when the file exists.
        bool readsProcessingOfDecay = false;
        // Whether the text form writes a decay's processing file (the binary form always does).
        bool writesProcessingTextOfDecay = false;
        // The "acquisition mode" an output of this family stores.
        double outputAcquisitionMode = 0.0;
    };

    void DecodeValues(ConversionState& c, const std::uint8_t* raw, double* values,
                      std::size_t& n) const override {
        twin_.decodeValues(c, raw, values, n);
    }
    void EncodeValues(ConversionState& c, const double* values, std::uint8_t* raw,
                      std::size_t& n) const override {
        twin_.encodeValues(c, values, raw, n);
    }
    bool StoresIntegers(const ConversionState& c) const override {
        return twin_.storesIntegers != nullptr && twin_.storesIntegers(c);
    }

  protected:
    explicit UxnmrFamilyOperations(const Twin& twin) : twin_(twin) {}

    // The files of a set, formed from the name a run names it by (a directory for UXNMR, a
    // base path for WIN-NMR); the writers write the parameters under the written names.
    struct FileNames {
        std::string writtenAcquisition, writtenProcessing;
        std::string fid, real, imaginary;
    };
    virtual FileNames Names(std::string_view name) const = 0;
    struct ParamFiles {
        std::string acquisition, processing;
    };
    // The parameter files read for the set named name, of a processed spectrum or a decay: those
    // the family's reader takes; where there is none, the written name (which then fails to
    // open).
    virtual ParamFiles InputParamFiles(std::string_view name, bool processed) const = 0;
    // The further names the written parameter bytes go under, in the same set; empty names where
    // there are none (the base answer). For UXNMR these are the files already in the set that
    // the readers would take in place of the written ones (status files beside the edited ones).
    virtual ParamFiles ParamFileCopies(std::string_view name) const;
    // The roles in which the family's reader reads the acquisition and the processing part
    // (formats/uxnmr/ParamReaders.h): which keys it takes from each.
    struct ReaderRoles {
        ParamRole acquisition, processing;
    };
    virtual ReaderRoles InputRoles(bool processed) const = 0;
    // Takes the data's byte order and sample type from what the reader's keys found; the
    // families whose data have one form ignore them.
    virtual void TakeSampleForm(ConversionState&, const ParamFindings&) const {}

    // The text form's lines (TextForm above).
    virtual TextForm Text() const;
    // The text of a parameter file as it is written: from the lines the rows formed (written)
    // and the same file of the input as it was read (input, empty when the input has none in
    // text); acquisition tells the acquisition file from the processing file. The family's own
    // files hold the rows' lines only.
    virtual std::string KeptText(const ConversionState& c, std::string_view written,
                                 std::string_view input, bool acquisition) const;

    // Sets the spectrometer frequency and the width (those given) after the DecodeParam pass
    // over header, and "offset Hz" again from the stored left end in PPM through its relation
    // with them.
    void TakeAxis(ConversionState& c, ByteView header, std::optional<double> freq,
                  std::optional<double> width) const;

  private:
    Twin twin_;
};

}  // namespace qolmar
