// The manifest of an archive conversion: one JSON object a line, one line per input, in the
// order the inputs finish:
//
//   {"input":"a/b/exp.1r","family":"<its family's name>","output":"a/b/exp","points":16384,
//    "status":"done","message":"","size":65536,"mtime":1700000000123456789,
//    "checksum":"fnv1a64:0123456789abcdef"}
//
// input and output are relative to the source and the destination tree, with "/" between
// folders; mtime is the input's time of last change in nanoseconds since 1970; checksum is of
// the output set (outputChecksum). A line the job wrote again for the same input (a later run
// with --resume) supersedes the earlier one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qolmar {

enum class ArchiveStatus : std::uint8_t { Done, Failed, Skipped };

std::string_view archiveStatusName(ArchiveStatus status);

struct ManifestLine {
    std::string input;
    std::string family;
    std::string output;
    std::int64_t points = 0;
    ArchiveStatus status = ArchiveStatus::Failed;
    std::string message;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::string checksum;
};

std::string formatManifestLine(const ManifestLine& line);
// The line as formatManifestLine wrote it; nothing for a line that is not one (a line cut by a
// full disk, a line of something else).
std::optional<ManifestLine> parseManifestLine(std::string_view text);

// 64-bit FNV-1a (offset basis 14695981039346656037, prime 1099511628211) of the bytes: the
// shard of an input is fnv1a64(its relative path) mod N, the same on every host.
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull);

// The checksum of an output set at path: "fnv1a64:" and 16 hex digits of the FNV-1a hash over,
// for each file of the set in order of name, its path relative to the set, a zero byte and its
// contents. The set is path itself for a file; every file beneath it for a directory; else the
// files beside it named path's name, a dot and an extension without dots (a base path's set).
// Empty when the set has no file or a file cannot be read.
std::string outputChecksum(const std::string& path);

}  // namespace qolmar
