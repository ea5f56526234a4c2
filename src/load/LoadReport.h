// What a load found beyond its status: what kept it from succeeding, or what a user should know
// about one that succeeded, and how the data file stored its samples. Every reader fills it the
// same way, through its LoadFrame; the command line prints it, the viewer picks its message by it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qolmar {

enum class ByteOrder : std::uint8_t { Little, Big };
enum class SampleType : std::uint8_t { Int16, Int24, Int32, Float32, Float64 };

// How a data file stores its samples.
struct SampleForm {
    ByteOrder order = ByteOrder::Little;
    SampleType type = SampleType::Int32;
};

// "little-endian", "big-endian".
std::string_view byteOrderName(ByteOrder order);
// "int16", "int24", "int32", "float32", "float64".
std::string_view sampleTypeName(SampleType type);

enum class ProblemKind : std::uint8_t {
    None,
    FileMissing,       // file does not exist
    FileUnreadable,    // file exists but cannot be opened or read; reason says why
    NoParameterFile,   // none of the names in value exists where file says
    ParameterMissing,  // parameter is not in file
    ParameterInvalid,  // parameter in file has a value the reader cannot take (value, reason)
    ShortData,         // a load that succeeded: file holds samplesRead of samplesAnnounced
    InvalidContent,    // a text file's contents cannot be read; reason says what and where
    LongData,          // a load that succeeded: file holds samplesRead, more than parameter says
    TooManySamples,    // file holds samplesRead, more than the samplesAnnounced a spectrum holds
};

// The bytes of one sample of the type.
std::size_t sampleBytes(SampleType type);

struct LoadProblem {
    ProblemKind kind = ProblemKind::None;
    std::string file;       // the file concerned, or for NoParameterFile the places looked in
    std::string parameter;  // the parameter concerned ("$SW_h"), or the kind of parameter file
    std::string value;      // the value found, or for NoParameterFile the names looked for
    std::string reason;     // why the file cannot be read, or what the reader takes instead
    std::int64_t samplesRead = 0;
    std::int64_t samplesAnnounced = 0;

    explicit operator bool() const { return kind != ProblemKind::None; }
};

// One line that names what is wrong and where, for example
// "/data/10/pdata/1/procs: the parameter $SI is missing".
std::string describe(const LoadProblem& problem);

struct LoadReport {
    LoadProblem problem;
    // The data file the reader reads: the path it was given, or the name on disk of a file the
    // list shows under another ("1r" for "FT").
    std::string dataFile;
    SampleForm samples;
    // The parameter the ppm axis frequency came from ("$SF", "SF"); "header" for the families
    // that keep it in a binary header.
    std::string frequencySource = "header";
    // What a load that succeeded found amiss and took its own way (a text file's check values,
    // a point count that disagrees with the data), one line each.
    std::vector<std::string> warnings;
    // The parameter the size came from ("$SI", "$TD"), where the reader reads it by name.
    std::string sizeSource;
};

}  // namespace qolmar
