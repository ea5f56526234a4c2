/*
 * Maps a reader's status code to a fixed English phrase.
 */
#include "spectrum/FileFormat.h"

namespace qolmar {

std::string_view statusText(ReadStatus status) {
    switch (status) {
        case ReadStatus::Success:
            return "success";
        case ReadStatus::IoError:
            return "input/output error: the file cannot be opened or read";
        case ReadStatus::NoMemory:
            return "not enough memory";
        case ReadStatus::InvalidFile:
            return "not a valid file of this format";
        case ReadStatus::NoFormat:
            return "no format: the file is not a spectrum of a known family";
    }
    // Reached only by a value without an enumerator, such as 4, which ReadStatus skips; a new
    // status needs its own case above.
    return "unknown status";
}

}  // namespace qolmar
