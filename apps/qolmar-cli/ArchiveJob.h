// "qolmar-cli convert --recursive SRC --out-dir DST --to TARGET": converts every spectrum of a
// directory tree, each into DST under the folder it has in SRC and the name --out-dir derives
// for it, in worker processes, with a manifest (ArchiveManifest.h) that a later run resumes from
// and that shards of one archive join by concatenation.
//
// The walk finds what the Files List lists: in each folder, in order of name, the files format
// detection recognises (an imaginary part beside its real part being part of that spectrum) and
// the folders below, names starting with "." left out; a folder met
// again through a link (one of its own ancestors, or DST) is not entered twice. It holds the
// inputs of at most --jobs folders and the folders still to visit above them, never the whole
// tree.
//
// Each input is converted by the single conversion of "convert --out-dir" in a worker process:
// processes rather than threads, so that an input that crashes a reader costs only its own line
// (its worker is replaced), and no conversion shares a heap budget, scratch file or process-wide
// state (the current directory, the random names of temporaries) with another. The workers are
// forked once, and each takes one input after the other.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/HeapBudget.h"

namespace qolmar {

struct ArchiveRequest {
    std::string source;       // SRC
    std::string destination;  // DST, created when missing
    std::string family;       // --to
    int jobs = 0;             // worker processes; 0: one per processor
    bool resume = false;      // skip inputs the manifest has done and that are unchanged
    bool force = false;       // replace outputs that are there already
    std::string shard;        // "K/N", 1 <= K <= N; empty: all inputs
    bool progress = false;    // a progress line on err (a terminal)
};

// The manifest's name in DST: "manifest.jsonl", or "manifest.K-of-N.jsonl" for a shard, so that
// the shards of one archive can share DST.
std::string manifestName(int shardIndex, int shardCount);

// The whole job. Returns the process exit code: 0 when every input was converted or skipped, 2
// when any failed or the request is refused (the reason on err). The summary goes to out.
int runArchive(std::ostream& out, std::ostream& err, const ArchiveRequest& request);

}  // namespace qolmar
