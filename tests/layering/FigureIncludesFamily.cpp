// Compiled only by the layering test, which expects this to fail: the figure layer draws traces
// of a loaded spectrum and does not link the readers, so their headers are not on its path.
#include "formats/Readers.h"
