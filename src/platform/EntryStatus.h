// What the host says of one name: whether it is there and of which kind. The library's status
// queries build a path object, split into its components, for every question; a load asks a few
// dozen, so the file services ask the host directly.
#pragma once
#include <string>

namespace qolmar {

enum class EntryKind {
    Missing,    // no such entry, or a component on the way is no folder
    Regular,    // a regular file
    Directory,  // a folder
    Other,      // a link (when not followed), pipe, device or socket
    Failed,     // the host could not say (a folder on the way may not be searched, say)
};

struct EntryStatus {
    EntryKind kind = EntryKind::Missing;
    int error = 0;  // the host's error number when Failed

    bool exists() const { return kind != EntryKind::Missing && kind != EntryKind::Failed; }
};

// The status of path as it stands (no letter-case rule), following a final link or not.
EntryStatus entryStatus(const std::string& path, bool followLinks);

}  // namespace qolmar
