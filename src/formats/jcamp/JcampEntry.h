// The registry's entry of the JCAMP-DX family: a spectrum or decay in a JCAMP-DX text file,
// detected by its name and text, read, and written as one NMR SPECTRUM file.
#pragma once

#include "formats/Family.h"

namespace qolmar {

extern const Family kJcampFamily;

}  // namespace qolmar
