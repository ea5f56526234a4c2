// The one table from a format code to its format operations. A new family adds its unit under
// export/<family>/ and one line to the table in FormatRegistry.cpp.
#pragma once

#include "export/FormatOperations.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

// The operations of format, or null for a code without them (0 "default", 2 "XL100" and codes
// outside the table).
const FormatOperations* formatOperations(FileFormat format);

}  // namespace qolmar
