#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace qolmar {

void* openSharedLibrary(const char* fileName) {
    // Lazy binding: a library such as cairo brings some twenty others, and binding every one of
    // their functions at once costs more than all the calls one run makes.
    return dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
}

void* sharedLibrarySymbol(void* library, const char* name) {
    return library != nullptr ? dlsym(library, name) : nullptr;
}

}  // namespace qolmar
