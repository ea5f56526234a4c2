// Recognises the family of a spectrum file from its first 128 bytes, its size, its name and the
// parameter files beside it, by asking each family of the registry in turn
// (formats/FormatRegistry.cpp lists them in the order they are tried, with what each looks for).
//
// Names compare without regard to letter case ("##title" counts as a title too), and companion
// files are found through the letter-case rule of the host file services. Detection reads at
// most 128 bytes of the file and 12 of one companion, changes nothing and reports no error.
#pragma once

#include <cstdint>
#include <string_view>

#include "spectrum/FileFormat.h"

namespace qolmar {

// fileSize is the file's size as the directory listing reported it. Returns Default (0) for a
// file shorter than 128 bytes, one that cannot be read, or one that matches nothing; never
// Xl100.
FileFormat detectFormat(std::string_view path, std::int64_t fileSize);

}  // namespace qolmar
