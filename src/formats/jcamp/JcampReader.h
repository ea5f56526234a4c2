// The JCAMP-DX family: a one-dimensional NMR spectrum or FID in a JCAMP-DX text file
// (".jdx", ".dx", ".jcamp"), read through formats/jcamp/JcampFile.h. The values become the
// spectrum's 16-bit samples through the reduction of the floating-point families; the header
// takes the axis the file states and the frequency of its ppm scale.
#pragma once

#include <string_view>

#include "load/LoadReport.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

struct JcampContent;

// The header of a file's values: points from the highest abscissa down, the last at offset;
// a FID's width is half its sampling rate. The converter takes its parameters from it too.
SpectrumHeader jcampHeader(const JcampContent& content);

ReadStatus readJcamp(Spectrum& spectrum, std::string_view path, LoadReport* report);

// Detection: the name ends in ".jdx", ".dx" or ".jcamp" (any letter case) and the file's first
// 4 KiB are the start of a JCAMP-DX file (formats/jcamp/JcampFile.h, looksLikeJcampText).
bool isJcampFile(std::string_view path);

}  // namespace qolmar
