/*
 * Writes and reads manifest lines, each a flat JSON object, and computes the checksum that shows
 * whether an output is still as it was left. formatManifestLine builds a line with the append
 * helpers, and parseManifestLine reads it back through a Scanner that knows little more than what
 * they write. outputChecksum gathers the files of an output in order of name and chains names and
 * contents through fnv1a64. Failure gives no partial result: the parser returns nullopt and the
 * checksum is an empty string, which callers have to test for.
 */
#include "ArchiveManifest.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/DirectorySearch.h"
#include "platform/FileStamp.h"
#include "platform/HostFile.h"

namespace qolmar {

namespace {

// Appends "key": to the object begun in out, after a comma unless it is the first member.
void appendKey(std::string& out, std::string_view key) {
    // Before the first member out holds just "{", so a size above 1 means that a member is there
    // already. The key is not escaped and has to be plain text.
    if (out.size() > 1)
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

void appendString(std::string& out, std::string_view key, std::string_view value) {
    appendKey(out, key);
    out += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast matters where char is signed: bytes from 0x80 up would be negative and
            // count as control characters. With it they are copied unchanged.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendNumber(std::string& out, std::string_view key, std::int64_t value) {
    appendKey(out, key);
    out += std::to_string(value);
}

// A reader of the one flat object formatManifestLine writes.
class Scanner {
  public:
    // Keeps a view, so the text must outlive the scanner.
    explicit Scanner(std::string_view text) : text_(text) {}
    // Skips blanks and consumes c if it comes next. Otherwise nothing but the blanks is consumed,
    // and the caller can try another character.
    bool take(char c) {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Tells a string value from a number without consuming anything.
    bool peekQuote() {
        skipBlanks();
        return at_ < text_.size() && text_[at_] == '"';
    }
    // Reads a quoted string and resolves its escapes. False when the closing quote is missing, as
    // in a line cut short; value may then be partly filled.
    bool string(std::string& value) {
        if (!take('"'))
            return false;
        value.clear();
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                value += c;
                continue;
            }
            if (at_ >= text_.size())
                return false;
            const char e = text_[at_++];
            if (e == 'u') {
                unsigned code = 0;
                // Four characters must remain before from_chars is given a range of that length.
                if (at_ + 4 > text_.size())
                    return false;
                const auto [end, ec] =
                    std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
                if (ec != std::errc() || end != text_.data() + at_ + 4 || code > 0x7F)
                    return false;
                value += static_cast<char>(code);
                at_ += 4;
            } else if (e == '"' || e == '\\' || e == '/') {
                value += e;
            } else {
                return false;
            }
        }
        return false;
    }
    // Whole numbers that fit 64 bits; an overflow is refused. Of "1.5" the 1 is read, and the line
    // then fails at the point, where a comma or brace is due.
    bool number(std::int64_t& value) {
        skipBlanks();
        const auto [end, ec] =
            std::from_chars(text_.data() + at_, text_.data() + text_.size(), value);
        if (ec != std::errc())
            return false;
        at_ = static_cast<std::size_t>(end - text_.data());
        return true;
    }
    bool atEnd() {
        skipBlanks();
        return at_ == text_.size();
    }

  private:
    // A carriage return counts as blank, so lines ending in CR LF parse as well.
    void skipBlanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r'))
            ++at_;
    }
    std::string_view text_;
    std::size_t at_ = 0;
};

// The statuses the parser recognises. A new one has to be added here too, or lines with its name
// will not parse.
constexpr ArchiveStatus kStatuses[] = {ArchiveStatus::Done, ArchiveStatus::Failed,
                                       ArchiveStatus::Skipped};

// Gathers the regular files beneath dir (relative names with "/"), in order of name.
bool filesBeneath(const std::string& dir, const std::string& prefix,
                  std::vector<std::pair<std::string, std::string>>& files) {
    DirectorySearch search;
    SearchRecord record;
    std::vector<SearchRecord> entries;
    for (SearchStatus s = search.findFirst(dir + "*", kAttrDirectory, record);
         s == SearchStatus::Ok; s = search.findNext(record)) {
        if (record.name != "." && record.name != "..")
            entries.push_back(record);
    }
    // Sorted at each level, because the checksum depends on the order and the search promises
    // none.
    std::sort(entries.begin(), entries.end(),
              [](const SearchRecord& a, const SearchRecord& b) { return a.name < b.name; });
    for (const SearchRecord& e : entries) {
        if ((e.attribute & kAttrDirectory) != 0) {
            if (!filesBeneath(dir + e.name + kPathSeparator, prefix + e.name + "/", files))
                return false;
        } else if ((e.attribute & kAttrSystem) == 0) {
            // System entries are left out, but hidden files are included, unlike in the walk over
            // the source.
            files.emplace_back(prefix + e.name, dir + e.name);
        }
    }
    return true;
}

}  // namespace

std::string_view archiveStatusName(ArchiveStatus status) {
    switch (status) {
        case ArchiveStatus::Done:
            return "done";
        case ArchiveStatus::Failed:
            return "failed";
        case ArchiveStatus::Skipped:
            return "skipped";
    }
    return "failed";
}

// The keys have to match those parseManifestLine looks for; their order does not matter to it. The
// result carries no newline.
std::string formatManifestLine(const ManifestLine& line) {
    std::string out = "{";
    appendString(out, "input", line.input);
    appendString(out, "family", line.family);
    appendString(out, "output", line.output);
    appendNumber(out, "points", line.points);
    appendString(out, "status", archiveStatusName(line.status));
    appendString(out, "message", line.message);
    appendNumber(out, "size", line.size);
    appendNumber(out, "mtime", line.modifiedNs);
    appendString(out, "checksum", line.checksum);
    out += '}';
    return out;
}

// Members with unknown keys are read and dropped, so a line with additional strings or numbers
// still parses. If a key occurs twice, the later value stands.
std::optional<ManifestLine> parseManifestLine(std::string_view text) {
    Scanner scan(text);
    ManifestLine line;
    bool haveInput = false, haveStatus = false;
    if (!scan.take('{'))
        return std::nullopt;
    // At least one member is required, so "{}" is refused, and so is a comma before the closing
    // brace.
    do {
        std::string key;
        if (!scan.string(key) || !scan.take(':'))
            return std::nullopt;
        if (scan.peekQuote()) {
            std::string value;
            if (!scan.string(value))
                return std::nullopt;
            if (key == "input") {
                line.input = value;
                haveInput = true;
            } else if (key == "family") {
                line.family = value;
            } else if (key == "output") {
                line.output = value;
            } else if (key == "message") {
                line.message = value;
            } else if (key == "checksum") {
                line.checksum = value;
            } else if (key == "status") {
                // An unknown status leaves haveStatus false, and the whole line is refused below.
                for (const ArchiveStatus s : kStatuses) {
                    if (value == archiveStatusName(s)) {
                        line.status = s;
                        haveStatus = true;
                    }
                }
            }
        } else {
            std::int64_t value = 0;
            if (!scan.number(value))
                return std::nullopt;
            if (key == "points")
                line.points = value;
            else if (key == "size")
                line.size = value;
            else if (key == "mtime")
                line.modifiedNs = value;
        }
    } while (scan.take(','));
    // input and status must be present; other members missing from the line keep their initial
    // values. Text after the closing brace is refused.
    if (!scan.take('}') || !scan.atEnd() || !haveInput || !haveStatus)
        return std::nullopt;
    return line;
}

// The result can be passed on as hash for the next piece, which gives the same value as hashing
// all pieces joined together. Shards and stored checksums depend on this function, so changing it
// would reassign inputs and make old outputs look altered.
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) {
        // Without the cast a signed char from 0x80 up would be extended with ones and give another
        // hash on such hosts.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string outputChecksum(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> files;  // relative name, path
    const auto stamp = fileStamp(path);
    if (stamp && stamp->directory) {
        std::string dir = path;
        if (dir.back() != '/' && dir.back() != kPathSeparator)
            dir += kPathSeparator;
        if (!filesBeneath(dir, "", files))
            return {};
    } else if (stamp && stamp->regular) {
        // The name is left empty, so the checksum of a single file covers its contents and not
        // what it is called.
        files.emplace_back("", path);
    } else {
        const PathParts parts = splitPath(path);
        // No such file or folder: the output may be a set of files that share this path and differ
        // in one extension. For "out/run" the base is "run.", so "run.a" and "run.b" belong to it,
        // while "run." has no extension and "run.a.b" has a second dot.
        const std::string base = parts.name + parts.ext + ".";
        DirectorySearch search;
        SearchRecord record;
        for (SearchStatus s =
                 search.findFirst(parts.dir + "*", kAttrArchive | kAttrReadOnly, record);
             s == SearchStatus::Ok; s = search.findNext(record)) {
            if (record.name.size() > base.size() &&
                record.name.compare(0, base.size(), base) == 0 &&
                record.name.find('.', base.size()) == std::string::npos) {
                files.emplace_back(record.name, parts.dir + record.name);
            }
        }
        std::sort(files.begin(), files.end());
    }
    // A missing output and an empty folder both give an empty string, which convertUnit does not
    // accept as proof of an earlier result.
    if (files.empty())
        return {};
    std::uint64_t hash = fnv1a64("");
    std::vector<char> buffer(1 << 16);
    for (const auto& [name, file] : files) {
        hash = fnv1a64(name, hash);
        // The zero byte marks where the name ends, so "ab" with contents "c" differs from "a" with
        // "bc". The length has to be given, as the literal alone would make an empty view.
        hash = fnv1a64(std::string_view("\0", 1), hash);
        HostFile in;
        // One file that cannot be read voids the whole checksum, rather than leaving one that
        // covers part of the output.
        if (!in.open(file))
            return {};
        for (;;) {
            const std::int64_t n = in.read(buffer.data(), buffer.size());
            if (n < 0)
                return {};
            if (n == 0)
                break;
            hash = fnv1a64(std::string_view(buffer.data(), static_cast<std::size_t>(n)), hash);
        }
    }
    // The prefix of 8 characters, 16 digits and the terminator take 25 bytes. The digits are
    // padded with zeros, so equal hashes give equal text.
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace qolmar
