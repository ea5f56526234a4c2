// Compiled only by the layering test, which expects this to fail: the spectrum layer does not
// link the families, so the readers' headers are not on its include path.
#include "formats/uxnmr/UxnmrReader.h"
