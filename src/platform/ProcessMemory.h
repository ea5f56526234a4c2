// How the host's allocator treats the memory a short run frees. A command that fills a few large
// arrays one after the other (the words of a decay, its points, the values written) would have
// each given back to the system when freed and the next one faulted in afresh, page by page
// (about 2 microseconds a page): told that the process is short-lived, the allocator keeps what is
// freed and serves the next arrays from it. The program's own accounting of memory (HeapBudget)
// is not affected.
#pragma once

namespace qolmar {

// Keeps freed blocks of any size in the process for reuse until it ends. Does nothing on a host
// whose allocator offers no such setting.
void keepFreedMemoryForReuse();

}  // namespace qolmar
