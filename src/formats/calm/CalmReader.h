// The CALM family: one file whose header is the program's own parameter block, followed by
// 16-bit samples that need no conversion; the layout is in formats/calm/CalmLayout.h. The header
// is taken over unchanged once it passes the header check; the samples are copied 8192 at a
// time, and a trailing odd byte is not a sample.
#pragma once

#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

ReadStatus readCalm(Spectrum& spectrum, std::string_view path, LoadReport* report = nullptr);

}  // namespace qolmar
