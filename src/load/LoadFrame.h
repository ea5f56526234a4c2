// The frame every reader loads in, so that all seven begin and end a load alike. Begin (the
// constructor) empties the spectrum: its samples, its block count and its loaded flag. The
// reader then notes what went wrong, if anything (fail, cannotRead, invalidHeader), and ends
// with finish: on success the spectrum takes its format and sample layout and is finished
// (zero filling, maximum, step), and a data file shorter than its parameters announce is noted
// in the report; on failure the spectrum is emptied again. The file name is the path given to
// the reader either way.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "load/LoadReport.h"
#include "platform/HostFile.h"
#include "spectrum/FileFormat.h"
#include "spectrum/ParamNames.h"
#include "spectrum/Spectrum.h"
#include "spectrum/SpectrumHeader.h"

namespace qolmar {

// The names a family gives the fields of the header in its files, for the messages. When the
// step is derived from the width (width / (size - 1)), a step that fails is the width's fault,
// or the size's when it is 1.
struct HeaderNames {
    std::string_view size, specFreq, offset, width, step;
    bool stepFromWidth = true;
};
// The header's own field names, for the families that store the header itself.
inline constexpr HeaderNames kHeaderFieldNames{
    param::kSize, param::kSpecFreq, param::kOffsetHz, param::kWidthHz, param::kHzPerPoint, false};

// How a family that stores a processed spectrum as (real, imaginary) pairs of words shows the
// spectrum of header: one point per pair, a decay word by word.
constexpr SampleLayout pairedLayout(const SpectrumHeader& header) {
    return header.ftDone == 1 ? InterleavedPairs : OneWordPerPoint;
}

class LoadFrame {
  public:
    // Begins the load of path. report may be null when the caller wants no detail. samples is
    // how the family's data files store their values, where that is fixed.
    LoadFrame(Spectrum& spectrum, std::string_view path, LoadReport* report,
              SampleForm samples = {});
    LoadFrame(const LoadFrame&) = delete;
    LoadFrame& operator=(const LoadFrame&) = delete;

    Spectrum& spectrum() const { return spectrum_; }
    const std::string& path() const { return path_; }
    LoadReport& report() { return *report_; }
    // The data file, when it is not the path itself.
    void setDataFile(std::string file) { report_->dataFile = std::move(file); }
    // Where the samples begin in the data file, for a family whose header comes first: the
    // file's size then tells how many samples it holds.
    void setSamplesStart(std::int64_t offset) { samplesStart_ = offset; }

    // Success when the spectrum's heap can spare transferBytes with the reserve, else NoMemory.
    ReadStatus reserve(std::size_t transferBytes) const;
    // Opens the path given to the reader into file and reserves transferBytes: IoError when the
    // file cannot be opened, NoMemory when the bytes cannot be spared.
    ReadStatus open(HostFile& file, std::size_t transferBytes) const;

    // Notes what keeps the load from succeeding (the first note stays) and returns status.
    ReadStatus fail(ReadStatus status, LoadProblem problem);
    // Notes why file cannot be opened or read, as the host tells it: status 1.
    ReadStatus cannotRead(std::string_view file);
    // Notes the field of header (from file) that fails the header check: status 3.
    ReadStatus invalidHeader(std::string_view file, const SpectrumHeader& header,
                             const HeaderNames& names);

    // Ends the load with status and returns it. An input/output error without a note is
    // noted against the data file.
    ReadStatus finish(ReadStatus status, FileFormat format, SampleLayout layout);

  private:
    // After a load that ran out of room: when the data file holds more samples than a spectrum
    // can, the report says so with both numbers (it is no shortage of memory).
    void noteTooManySamples();

    Spectrum& spectrum_;
    std::string path_;
    LoadReport own_;
    LoadReport* report_;
    std::int64_t samplesStart_ = -1;  // unknown
};

}  // namespace qolmar
