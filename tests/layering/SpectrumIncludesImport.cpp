// Compiled only by the layering test, which expects this to fail: the spectrum layer does not
// link the import layer, so the readers' headers are not on its include path.
#include "import/uxnmr/UxnmrReader.h"
