// "qolmar-cli detect PATH...": the family of each file, one line per path:
// <code> TAB <name> TAB <path>, with code 0 and the name "default" for a readable file of no
// known family. A path that is missing or no readable regular file gets no line but its reason
// on standard error.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "spectrum/FileFormat.h"

namespace qolmar {

// The family of path, detected with the file's size as the host reports it.
FileFormat detectFile(const std::string& path);

// Writes one line per readable path, and one line on err for each path that is missing,
// unreadable or of no known family. Returns the process exit code: 0 when every path is a
// spectrum of a known family, 2 otherwise.
int runDetect(std::ostream& out, std::ostream& err, const std::vector<std::string>& paths);

}  // namespace qolmar
