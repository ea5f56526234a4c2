// The registry's entry of the TopSpin experiment folder, an export target without a family code.
#pragma once

#include "formats/Family.h"

namespace qolmar {

extern const Family kTopspinTarget;

}  // namespace qolmar
