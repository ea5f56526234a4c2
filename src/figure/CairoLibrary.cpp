/*
 * Opens cairo and FreeType at run time and looks up their functions by name. Each library is
 * opened once, on first use, and the result is kept, so a failed open is not retried. Callers
 * should check that the libraries are open before asking for functions.
 */
#include "figure/CairoLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/SharedLibrary.h"

namespace qolmar {

namespace {

// The file names the libraries have had for many years (their ABI versions).
constexpr const char* kCairoFile = "libcairo.so.2";
constexpr const char* kFreeTypeFile = "libfreetype.so.6";

void* cairoLibrary() {
    static void* const library = openSharedLibrary(kCairoFile);
    return library;
}

void* freeTypeLibrary() {
    static void* const library = openSharedLibrary(kFreeTypeFile);
    return library;
}

}  // namespace

bool figureLibrariesOpen() {
    return freeTypeOpen() && cairoLibrary() != nullptr;
}

bool freeTypeOpen() {
    return freeTypeLibrary() != nullptr;
}

void* figureLibraryFunction(const char* name) {
    // The prefix alone picks the library: "FT_Init_FreeType" goes to FreeType, "cairo_scale" to
    // cairo.
    const bool freeType = std::strncmp(name, "FT_", 3) == 0;
    const char* file = freeType ? kFreeTypeFile : kCairoFile;
    void* f = sharedLibrarySymbol(freeType ? freeTypeLibrary() : cairoLibrary(), name);
    if (f == nullptr) {
        std::fprintf(stderr, "qolmar: %s is not in %s\n", name, file);
        std::abort();
    }
    return f;
}

}  // namespace qolmar
