// The result of an export run or a parameter load: 0 for success, and one code for each way a
// conversion can fail. A failed run leaves every final name of the output set as it was.
#pragma once

#include <cstdint>
#include <string_view>

namespace qolmar {

enum class ExportStatus : std::uint8_t {
    Success = 0,
    InputParametersUnreadable = 1,  // a parameter file of the input cannot be opened or read
    InputDataUnreadable = 2,        // the input's main data file cannot be opened or read
    OutputNotCreatable = 3,    // an output file cannot be created (missing or read-only folder)
    OutputNotWritable = 4,     // writing or flushing an output file failed (disk full)
    RenameFailed = 5,          // a finished output file could not take its final name
    NoMemory = 6,              // the heap cannot spare the buffers or a parameter file
    OutputExists = 7,          // an output file exists and replacing it was not asked for
    PathTooLong = 8,           // a path of more than 255 characters
    NoOperations = 9,          // no format operations (formats 0 and 2) or no writer yet
    InvalidRange = 10,         // start or count negative or beyond 32 bits
    UnknownDataForm = 11,      // the input's parameters name a byte order or value type not known
    DecayNotWritten = 12,      // a free induction decay given to a writer of processed spectra
    OtherDataInOutput = 13,    // the output folder holds data the new set leaves, undescribed
    TooFewValues = 14,         // a data file would be too short for its family to be recognised
    TooManyValues = 15,        // a data file would hold more values than a spectrum can
    StepTooFine = 16,          // the step between points is 0.0001 Hz or less (or no number)
    InputParametersLost = 17,  // an output would replace an input parameter file, losing some
    OutputNotRegular = 18,     // an output name is a directory, pipe, device or socket
    OutputNotFolder = 19,      // the folder of a folder-writing target is a file
};

// True for the failures of an output file: it exists, or cannot be created, written or renamed.
bool isOutputFailure(ExportStatus status);

// A short description in words, for the command line ("output file cannot be created").
std::string_view exportStatusText(ExportStatus status);

}  // namespace qolmar
