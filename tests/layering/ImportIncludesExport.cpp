// Compiled only by the layering test, which expects this to fail: the import layer does not
// link the export layer, so the writers' headers are not on its include path.
#include "export/Converter.h"
