/*
 * Sorts the outcomes of a conversion and puts them into words: one function picks out the codes
 * that concern an output file, the other gives each code its phrase. Both depend on nothing but
 * the code passed in, so they share no state and can be called in any order.
 */
#include "convert/ExportStatus.h"

namespace qolmar {

// The codes are listed one by one, so a code left out, Success included, gives false, and a new
// one stays false until it is added here. InputParametersLost counts although its name speaks of
// the input, because it is an output that would replace that file.
bool isOutputFailure(ExportStatus status) {
    return status == ExportStatus::OutputNotCreatable ||
           status == ExportStatus::InputParametersLost ||
           status == ExportStatus::OutputNotWritable || status == ExportStatus::RenameFailed ||
           status == ExportStatus::OutputExists;
}

// Each case returns a string literal, so the view stays valid for the whole run and the caller has
// nothing to free. The switch has no default, which lets a compiler that checks enum switches
// point out a new code without a phrase.
std::string_view exportStatusText(ExportStatus status) {
    switch (status) {
        case ExportStatus::Success:
            return "success";
        case ExportStatus::InputParametersUnreadable:
            return "input parameter file cannot be read";
        case ExportStatus::InputDataUnreadable:
            return "input data file cannot be read";
        case ExportStatus::OutputNotCreatable:
            return "output file cannot be created";
        case ExportStatus::OutputNotWritable:
            return "output file cannot be written";
        case ExportStatus::RenameFailed:
            return "output file cannot take its final name";
        case ExportStatus::NoMemory:
            return "not enough memory";
        case ExportStatus::OutputExists:
            return "output file exists";
        case ExportStatus::PathTooLong:
            return "path longer than 255 characters";
        case ExportStatus::NoOperations:
            return "no writer for this family";
        case ExportStatus::InvalidRange:
            return "range outside the spectrum";
        case ExportStatus::UnknownDataForm:
            return "input data of an unknown byte order or value type (BYTORD, DTYP)";
        case ExportStatus::DecayNotWritten:
            return "a free induction decay: this target writes processed spectra only";
        case ExportStatus::OtherDataInOutput:
            return "the output folder holds data of another spectrum that would not be replaced "
                   "(choose an empty folder)";
        case ExportStatus::TooFewValues:
            return "too few points for this family: its data files need at least 32 values to be "
                   "recognised (choose a wider window)";
        case ExportStatus::TooManyValues:
            return "more than 1048576 values in a data file, more than a spectrum holds";
        case ExportStatus::InputParametersLost:
            return "the input's own parameter file, holding parameters this family does not "
                   "write: replacing it would lose them and change how its data read (write "
                   "into another folder)";
        case ExportStatus::StepTooFine:
            return "the step between points is not above 0.0001 Hz (is the spectral width "
                   "negative or zero?): the set would not be read again";
        case ExportStatus::OutputNotRegular:
            return "an output name is a directory, named pipe, device or socket, not a regular "
                   "file (it is never replaced)";
        case ExportStatus::OutputNotFolder:
            return "the output is a file, not a directory";
    }
    // Reached only by a value that matches no enumerator, such as 20 cast to the type.
    return "unknown failure";
}

}  // namespace qolmar
