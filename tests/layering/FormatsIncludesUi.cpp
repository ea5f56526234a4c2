// Compiled only by the layering test, which expects this to fail: the families do not link the
// toolkit, so its headers are not on their include path.
#include "ui/Toolkit.h"
