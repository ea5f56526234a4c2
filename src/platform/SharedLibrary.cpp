/*
 * Wraps dlopen and dlsym; the null of a failed open may be passed on for symbols.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace qolmar {

void* openSharedLibrary(const char* fileName) {
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void* sharedLibrarySymbol(void* library, const char* name) {
    return library != nullptr ? dlsym(library, name) : nullptr;
}

}  // namespace qolmar
