// Compiled only by the layering test, which expects this to fail: the conversion engine does not
// link the families, so neither the registry nor a family's headers are on its include path.
#include "formats/FormatRegistry.h"
