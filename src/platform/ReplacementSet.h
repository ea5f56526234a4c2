// Files that replace a set of others as a whole: the parameter and data files of one spectrum,
// which must never be read half old and half new. Each file is a ReplacementFile, written and
// finished under its temporary name; commitSet then puts them all onto their final names.
//
// Renames of several files cannot be one atomic step, so the set is made whole by an intent
// record: before the first rename, a record naming every temporary and its final name is put into
// the set's root directory (written under a temporary name and renamed, so it is there whole or
// not at all). The renames follow, then the record is removed. A run killed before the record
// appears leaves the old set and temporaries nobody will rename; a run killed after it leaves a
// record that the next access completes (settleReplacements renames what is left), so what is
// read next is the whole new set. A swap of the whole folder in one exchange would need the
// folder copied first (an experiment keeps much the program does not write) and cannot serve a
// WIN-NMR set, whose files lie among others in a shared directory; the record serves every
// family, costs one small file, and leaves every untouched file of the folder where it is.
//
// Concurrent runs take the root directory's advisory lock for their renames and for completing
// a record, so two runs writing one set put it in place one after the other, each whole. The
// temporaries of a live run are locked while open; commitSet removes those of dead runs (unlocked
// and named by no record) from the directories it writes into.
//
// Record layout (text, one line each, paths relative to the record's directory, which is the
// set's root): "qolmar set 1", then "TEMPORARY<TAB>FINAL" per file in rename order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ReplacementFile.h"

namespace qolmar {

inline constexpr std::string_view kSetRecordSuffix = ".set";

enum class SetCommit {
    Done,    // every file bears its final name
    Exists,  // replaceExisting was false and a final name exists (nothing renamed)
    Failed,  // the record could not be written or a rename failed
};

// Puts every finished file of files onto its target as one set. root is the directory that holds
// every target or a directory above them (the experiment folder of a set that spans pdata/N
// too). With replaceExisting false, a target that exists by the time of the renames (another run
// may have written it meanwhile) leaves the set uncommitted. The files are committed or, on
// failure, discarded.
SetCommit commitSet(std::string_view root, const std::vector<ReplacementFile*>& files,
                    bool replaceExisting);

// Completes every set whose renames a killed run left unfinished in dir (its records), then
// leaves dir as such a run would have. Cheap when there is none: one look at dir's names.
void settleReplacements(std::string_view dir);

// settleReplacements where a spectrum at path (a file or a directory) is read: its directory and,
// for a directory named pdata/N, the experiment two levels up, where the set of an experiment
// folder (its acqus beside pdata/N/1r) is recorded.
void settleReplacementsAround(std::string_view path);

// For tests: called at each step of commitSet with the step number (0 with every file finished
// and no record yet, 1 once the record is in place, i + 1 after the rename of file i, counted
// from 1, and files.size() + 2 once the record is removed), so that a test can end the process
// there as a kill would. Null (the default) calls nothing.
using SetStepHook = void (*)(std::size_t step);
void setSetStepHook(SetStepHook hook);

}  // namespace qolmar
