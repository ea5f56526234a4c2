#include "processing/KissFft.h"

#include "platform/SharedLibrary.h"

namespace qolmar {

namespace {

KissFft openKissFft() {
    KissFft fft;
    void* library = openSharedLibrary(kKissFftFile);
    // Both or neither: a library without one of them is not the one this program was built for.
    auto* alloc =
        reinterpret_cast<decltype(fft.alloc)>(sharedLibrarySymbol(library, "kiss_fft_alloc"));
    auto* transform =
        reinterpret_cast<decltype(fft.transform)>(sharedLibrarySymbol(library, "kiss_fft"));
    if (alloc != nullptr && transform != nullptr) {
        fft.alloc = alloc;
        fft.transform = transform;
    }
    return fft;
}

}  // namespace

const KissFft& kissFft() {
    static const KissFft opened = openKissFft();
    return opened;
}

}  // namespace qolmar
