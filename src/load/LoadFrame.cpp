#include "load/LoadFrame.h"

#include <cstdio>
#include <utility>

#include "common/Numeric.h"
#include "platform/FileAccess.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

// A decay is stored in whole blocks of 256 values (its last block filled up), a processed
// spectrum exactly: the most values a data file of that size holds.
constexpr std::int64_t kDecayBlockValues = 256;

std::int64_t longestMatch(const SpectrumHeader& h) {
    const std::int64_t size = h.size;
    if (h.ftDone != 0)
        return size;
    return (size + kDecayBlockValues - 1) / kDecayBlockValues * kDecayBlockValues;
}

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

}  // namespace

LoadFrame::LoadFrame(Spectrum& spectrum, std::string_view path, LoadReport* report,
                     SampleForm samples)
    : spectrum_(spectrum), path_(path), report_(report != nullptr ? report : &own_) {
    *report_ = LoadReport{};
    report_->dataFile = path_;
    report_->samples = samples;
    spectrum_.clearData();
}

ReadStatus LoadFrame::reserve(std::size_t transferBytes) const {
    return spectrum_.hasRoomFor(transferBytes) ? ReadStatus::Success : ReadStatus::NoMemory;
}

ReadStatus LoadFrame::open(HostFile& file, std::size_t transferBytes) const {
    if (!file.open(path_))
        return ReadStatus::IoError;
    return reserve(transferBytes);
}

ReadStatus LoadFrame::fail(ReadStatus status, LoadProblem problem) {
    if (!report_->problem)
        report_->problem = std::move(problem);
    return status;
}

ReadStatus LoadFrame::cannotRead(std::string_view file) {
    const FileAccess access = fileAccess(file);
    LoadProblem p;
    // A file that exists is named as it is spelled on disk.
    p.file = access == FileAccess::Missing ? std::string(file) : resolveCase(file);
    if (access == FileAccess::Missing) {
        p.kind = ProblemKind::FileMissing;
    } else {
        p.kind = ProblemKind::FileUnreadable;
        // A file that opens failed while it was read, or ended before its format allows.
        p.reason = access == FileAccess::Readable
                       ? "it ends before its format allows, or reading it failed"
                       : std::string(fileAccessText(access));
    }
    return fail(ReadStatus::IoError, std::move(p));
}

ReadStatus LoadFrame::invalidHeader(std::string_view file, const SpectrumHeader& h,
                                    const HeaderNames& names) {
    LoadProblem p;
    p.kind = ProblemKind::ParameterInvalid;
    p.file = std::string(file);
    const HeaderFault fault = headerFault(h);
    if (fault == HeaderFault::None)
        return ReadStatus::Success;
    if (names.stepFromWidth && h.size == 1 &&
        (fault == HeaderFault::Step || fault == HeaderFault::Width)) {
        // One point has no step: the size is at fault, not the width.
        p.parameter = names.size;
        p.value = "1";
        p.reason = "a spectrum needs at least two points";
        return fail(ReadStatus::InvalidFile, std::move(p));
    }
    switch (fault) {
        case HeaderFault::None:
            break;
        case HeaderFault::Size:
            p.parameter = names.size;
            p.value = std::to_string(h.size);
            p.reason = "a spectrum needs at least one point";
            break;
        case HeaderFault::SpecFreq:
            p.parameter = names.specFreq;
            p.value = number(h.specFreq);
            p.reason = "not a finite number";
            break;
        case HeaderFault::Offset:
            p.parameter = names.offset;
            p.value = number(h.offsetHz);
            p.reason = "not a finite number";
            break;
        case HeaderFault::Width:
            p.parameter = names.width;
            p.value = number(h.widthHz);
            p.reason = fitsFloat32(h.widthHz) ? "it is not (size - 1) or size steps"
                                              : "beyond the range of the program";
            break;
        case HeaderFault::Step:
            p.parameter = names.stepFromWidth ? names.width : names.step;
            p.value = number(names.stepFromWidth ? h.widthHz : h.hzPerPoint);
            p.reason = "the step between points must exceed 0.0001 Hz";
            break;
    }
    return fail(ReadStatus::InvalidFile, std::move(p));
}

void LoadFrame::noteTooManySamples() {
    // A data file without a header of its own tells its samples by its size alone; one with a
    // header, by the size after the header (a text file by neither).
    const std::int64_t start = report_->sizeSource.empty() ? samplesStart_ : 0;
    if (start < 0)
        return;
    HostFile file;
    if (!file.open(report_->dataFile))
        return;
    const std::int64_t samples = (file.size() - start) /
                                 static_cast<std::int64_t>(sampleBytes(report_->samples.type));
    if (samples <= static_cast<std::int64_t>(kMaxSamples))
        return;
    LoadProblem p;
    p.kind = ProblemKind::TooManySamples;
    p.file = resolveCase(report_->dataFile);
    p.samplesRead = samples;
    p.samplesAnnounced = static_cast<std::int64_t>(kMaxSamples);
    report_->problem = std::move(p);
}

ReadStatus LoadFrame::finish(ReadStatus status, FileFormat format, SampleLayout layout) {
    spectrum_.fileName = path_;
    if (status == ReadStatus::IoError && !report_->problem)
        cannotRead(report_->dataFile);
    if (status == ReadStatus::NoMemory && !report_->problem)
        noteTooManySamples();
    if (status != ReadStatus::Success) {
        spectrum_.clearData();
        return status;
    }
    spectrum_.sourceFormat = format;
    spectrum_.layout = layout;
    spectrum_.finishLoad(status);
    const auto stored = static_cast<std::int64_t>(spectrum_.storedSamples());
    if (stored < spectrum_.header.size) {
        LoadProblem p;
        p.kind = ProblemKind::ShortData;
        p.file = resolveCase(report_->dataFile);
        p.samplesRead = stored;
        p.samplesAnnounced = spectrum_.header.size;
        report_->problem = std::move(p);
    } else if (!report_->sizeSource.empty() && stored > longestMatch(spectrum_.header)) {
        // A data file without a header of its own holds what its size parameter says; more
        // means that the parameter and the data disagree, and the rest is never shown.
        LoadProblem p;
        p.kind = ProblemKind::LongData;
        p.file = resolveCase(report_->dataFile);
        p.parameter = report_->sizeSource;
        p.samplesRead = stored;
        p.samplesAnnounced = spectrum_.header.size;
        report_->problem = std::move(p);
    }
    return status;
}

}  // namespace qolmar
