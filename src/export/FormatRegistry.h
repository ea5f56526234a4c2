// The one table from an export target (a format code, or one of the modern targets of
// export/ExportTarget.h) to its format operations. A new family adds its unit under
// export/<family>/ and one line to the table in FormatRegistry.cpp.
#pragma once

#include "export/ExportTarget.h"
#include "export/FormatOperations.h"
#include "spectrum/FileFormat.h"

namespace qolmar {

// The operations of target, or null for a code without them (0 "default", 2 "XL100", codes
// outside the table, and the families whose operations are not built yet). A FileFormat
// converts to its target.
const FormatOperations* formatOperations(ExportTarget target);

}  // namespace qolmar
