/*
 * Turns what a load recorded into words and sizes, without keeping any state. LoadFrame fills a
 * LoadProblem and describe later builds one line from it, with the kind deciding which fields are
 * read and what they mean. sampleBytes serves the arithmetic instead: LoadFrame divides a data
 * file's size by it to count samples.
 */
#include "load/LoadReport.h"

namespace qolmar {

std::string_view byteOrderName(ByteOrder order) {
    return order == ByteOrder::Big ? "big-endian" : "little-endian";
}

std::string_view sampleTypeName(SampleType type) {
    switch (type) {
        case SampleType::Int16:
            return "int16";
        case SampleType::Int24:
            return "int24";
        case SampleType::Int32:
            return "int32";
        case SampleType::Float32:
            return "float32";
        case SampleType::Float64:
            return "float64";
    }
    return "int32";
}

// Must stay above 0, since noteTooManySamples divides by it; 32768 bytes of Int24 count as 10922
// samples, the remainder dropped.
std::size_t sampleBytes(SampleType type) {
    switch (type) {
        case SampleType::Int16:
            return 2;
        case SampleType::Int24:
            return 3;
        case SampleType::Int32:
        case SampleType::Float32:
            return 4;
        case SampleType::Float64:
            return 8;
    }
    return 4;
}

std::string describe(const LoadProblem& p) {
    switch (p.kind) {
        case ProblemKind::None:
            return {};
        case ProblemKind::FileMissing:
            return p.file + ": the file does not exist";
        case ProblemKind::FileUnreadable:
            return p.file + ": cannot be read: " + p.reason;
        // value follows "neither", so it has to bring its own "nor" between the names.
        case ProblemKind::NoParameterFile:
            return "no " + p.parameter + " parameters: neither " + p.value + " in " + p.file;
        case ProblemKind::ParameterMissing:
            return p.file + ": the parameter " + p.parameter + " is missing";
        case ProblemKind::ParameterInvalid: {
            std::string text =
                p.file + ": the parameter " + p.parameter + " is invalid: " + p.value;
            // The reason is optional; a size of 1 refused by invalidHeader ends in "1 (a spectrum
            // needs at least two points)".
            if (!p.reason.empty())
                text += " (" + p.reason + ")";
            return text;
        }
        case ProblemKind::ShortData:
            return p.file + " holds " + std::to_string(p.samplesRead) + " samples of the " +
                   std::to_string(p.samplesAnnounced) +
                   " its parameters announce; the rest of the spectrum is zero";
        case ProblemKind::InvalidContent:
            return p.file + ": " + p.reason;
        // Here samplesAnnounced carries kMaxSamples, not a number from the parameters.
        case ProblemKind::TooManySamples:
            return p.file + " holds " + std::to_string(p.samplesRead) + " samples, more than the " +
                   std::to_string(p.samplesAnnounced) + " a spectrum holds";
        // LoadFrame::finish allows for whole blocks of 256 first: a decay of size 1000 is reported
        // from 1025 samples on, yet the text names 1000.
        case ProblemKind::LongData:
            return p.file + " holds " + std::to_string(p.samplesRead) + " samples, more than the " +
                   std::to_string(p.samplesAnnounced) + " of the parameter " + p.parameter +
                   "; only those are shown";
    }
    return {};
}

}  // namespace qolmar
