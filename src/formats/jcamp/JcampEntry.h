// The registry's entry of the JCAMP-DX spectrum file, an export target without a family code.
#pragma once

#include "formats/Family.h"

namespace qolmar {

extern const Family kJcampTarget;

}  // namespace qolmar
