// Compiled only by the layering test, which expects this to fail: the load engine does not link
// the conversion engine, so the converter's headers are not on its include path.
#include "convert/Converter.h"
