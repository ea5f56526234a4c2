// "qolmar-cli detect PATH...": the family of each file, one line per path:
// <code> TAB <name> TAB <path>, with code 0 and the name "default" for a file of no known
// family (or one that cannot be read).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "spectrum/FileFormat.h"

namespace qolmar {

// The family of path, detected with the file's size as the host reports it.
FileFormat detectFile(const std::string& path);

// Writes one line per path. Returns the process exit code, 0.
int runDetect(std::ostream& out, const std::vector<std::string>& paths);

}  // namespace qolmar
