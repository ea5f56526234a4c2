#include "platform/ProcessMemory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qolmar {

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap rather than a mapping of their own, and the heap is
    // not trimmed below 64 MiB of free space: a freed array stays mapped for the next.
    constexpr int kMappedFrom = 32 << 20;
    constexpr int kTrimAbove = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
#endif
}

}  // namespace qolmar
