// Shared libraries of the host opened while the program runs, for the few that only one command
// needs: a library linked at start-up is loaded, with everything it needs in turn, by every run.
#pragma once

namespace qolmar {

// Opens the library of that file name (the host's search rules apply) and keeps it for the rest of
// the process: null when it cannot be opened. Opening it again returns the same library.
void* openSharedLibrary(const char* fileName);

// The address of the function or object of that name in library, null when there is none.
void* sharedLibrarySymbol(void* library, const char* name);

}  // namespace qolmar
