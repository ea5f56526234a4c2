#include "figure/CairoLibrary.h"

#include <cstdio>
#include <cstdlib>

#include "platform/SharedLibrary.h"

namespace qolmar {

namespace {

// The file names the libraries have had for many years (their ABI versions).
constexpr const char* kCairoFile = "libcairo.so.2";
constexpr const char* kFreeTypeFile = "libfreetype.so.6";

struct Libraries {
    void* cairo = openSharedLibrary(kCairoFile);
    void* freeType = openSharedLibrary(kFreeTypeFile);
};

const Libraries& libraries() {
    static const Libraries opened;
    return opened;
}

}  // namespace

bool figureLibrariesOpen() {
    return libraries().cairo != nullptr && libraries().freeType != nullptr;
}

void* figureLibraryFunction(const char* name) {
    void* f = sharedLibrarySymbol(libraries().cairo, name);
    if (f == nullptr)
        f = sharedLibrarySymbol(libraries().freeType, name);
    if (f == nullptr) {
        std::fprintf(stderr, "qolmar: %s is not in %s nor in %s\n", name, kCairoFile,
                     kFreeTypeFile);
        std::abort();
    }
    return f;
}

}  // namespace qolmar
