#include "InputLoad.h"

#include "DetectCommand.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumLoad.h"
#include "platform/ReplacementSet.h"

namespace qolmar {

InputLoad loadInput(Spectrum& spectrum, const std::string& path) {
    spectrum.init(138, 240, 499, 15, 306, 180.0f, 1, OneWordPerPoint, 3);
    InputLoad load;
    // Before the family is told: a set left half replaced reads whole once completed.
    settleReplacementsAround(path);
    load.file = dataFileOf(path);
    settleReplacementsAround(load.file);
    load.format = detectFile(load.file);
    if (isMultiDimensional(path, load.format)) {
        load.file = path;
        load.format = FileFormat::Default;
        load.status = ReadStatus::NoFormat;
        load.report.problem.kind = ProblemKind::InvalidContent;
        load.report.problem.file = path;
        load.report.problem.reason = "a 2D experiment: 2D data are not supported";
        return load;
    }
    load.status = readWithinLimits(spectrum, load.file, load.format, &load.report);
    return load;
}

std::string loadFailureText(const std::string& file, ReadStatus status, const LoadReport& report) {
    const LoadProblem& problem = report.problem;
    // A problem of the data file itself says all there is (the status "not enough memory" of a
    // file beyond the sample limit would mislead).
    const bool fileItself =
        (problem.kind == ProblemKind::FileMissing || problem.kind == ProblemKind::FileUnreadable ||
         problem.kind == ProblemKind::TooManySamples) &&
        problem.file == file;
    std::string text;
    if (!fileItself && (status != ReadStatus::NoFormat || !problem)) {
        text = file + ": " + std::string(statusText(status));
        if (report.problem)
            text += ": ";
    }
    return text + describe(report.problem);
}

}  // namespace qolmar
