// A file that takes the place of another in one step: it is written under a temporary name in
// the target's directory that no other run can share (created exclusively, hidden by its leading
// dot), and put onto the target by one atomic rename. Until then the target keeps its old
// contents; a replacement that is dropped without being committed removes its temporary.
//
// When the target exists, the temporary is flushed through to the disk before the rename, so that
// not even a power cut can leave the target empty where it held the old contents. A new file has
// nothing to lose and is written as a copy is, without waiting for the disk.
//
// A set of files that must appear together (a parameter file and its data files) is written as
// one ReplacementFile each and put in place by commitSet (platform/ReplacementSet.h), so that
// the set is replaced as a whole even by a run killed during the renames.
//
//   ReplacementFile out;
//   if (!out.create(target) || !out.file().write(bytes, n) || !out.finish() || !out.commit())
//       ... the target is unchanged (or, after a failed commit, still the old file) ...
#pragma once

#include <string>
#include <string_view>

#include "platform/HostFile.h"

namespace qolmar {

// The names of the temporaries: ".qolmar-" followed by 16 hexadecimal digits and ".tmp".
inline constexpr std::string_view kTemporaryPrefix = ".qolmar-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";

// 16 hexadecimal digits, new at every call: the distinct part of a temporary's name.
std::string temporaryTag();

// True when a replacement may put a new file at target: nothing is there, or a regular file
// (through a symbolic link). A directory, a named pipe, a device or a socket is never replaced.
bool replaceable(std::string_view target);

class ReplacementFile {
  public:
    ReplacementFile() = default;
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&& other) noexcept;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile() { discard(); }

    // Creates the temporary for target (the file to replace or to create). An existing target is
    // found through the letter-case rule, and a symbolic link is followed, so the file it names is
    // replaced and the link stays; a new target keeps the spelling it was given. False when the
    // path is too long or empty, names anything but a regular file (replaceable), or the
    // directory cannot take a new file.
    bool create(std::string_view target);
    // The temporary, open for writing, while the replacement is created and not yet finished.
    HostFile& file() { return file_; }
    // Starts writing a replacing temporary to disk without waiting: a set of files that all start
    // before the first finishes is flushed in one go rather than one file after the other.
    bool startFlush();
    // Writes out what is buffered (and, when replacing, flushes it through to the disk) and gives
    // the temporary the permissions of the file it replaces (or the ordinary ones for a new
    // file); it stays open, and locked, until commit or discard. False when any of that fails; the
    // temporary is removed then.
    bool finish();
    // True when the target existed when the replacement was created.
    bool replacing() const { return replacing_; }
    // Renames the finished temporary onto the target in one step. False when the rename fails;
    // the temporary is removed and the target keeps its old contents.
    bool commit();
    // Closes and removes the temporary unless it has been committed. Nothing happens otherwise.
    void discard();

    // The path the temporary will be renamed onto, and the temporary's own path (empty before
    // create and after commit or discard).
    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }

  private:
    HostFile file_;
    std::string target_;
    std::string temporary_;
    bool finished_ = false;
    bool replacing_ = false;
};

}  // namespace qolmar
