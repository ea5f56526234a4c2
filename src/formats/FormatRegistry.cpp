/*
 * Keeps the one table of file families and answers the program's questions by walking it in order.
 * Questions about a format code go through familyOf and read a field of the entry found. Questions
 * about a path ask the families' hooks in turn and stop at the first that answers, so the table's
 * order matters beyond detection. Null hooks are skipped, and each lookup has a fallback for when
 * nothing matches. The help texts for the command line stand here as well, written out by hand.
 */
#include "formats/FormatRegistry.h"

#include <array>

#include "formats/calm/CalmEntry.h"
#include "formats/disnmr/DisnmrEntry.h"
#include "formats/jcamp/JcampEntry.h"
#include "formats/pcnmr/PcnmrEntry.h"
#include "formats/topspin/TopspinEntry.h"
#include "formats/uxnmr/UxnmrEntries.h"

namespace qolmar {

namespace {

// The codes that name no family that is read or written.
const Family kNoFamily{.code = FileFormat::Default, .name = "default", .cliName = "default"};
// Only the names and the code are set. With sniff and read null, detection passes over this entry
// and it has no operations, yet formatName still gives "XL100" for its code instead of falling
// back to "default".
const Family kXl100{
    .code = FileFormat::Xl100, .name = "XL100", .tag = "  XL100", .cliName = "xl100"};

// Every family once, in the order detection tries them: a file is of the first family whose
// sniff takes it. A twin's sniff answers for both of the pair.
//
//   0  JCAMP-DX      the name ends ".jdx", ".dx" or ".jcamp" and the text starts as a JCAMP-DX
//                    file, whatever the file's size
//   1  PCNMR         the first 8 bytes open a keyword header
//   2  DISNMR        the size at byte 120 accounts for the file's size
//   3  WINNMR        a ".1R" or ".FID" with its ".AQS" beside it (ASCII: that starts "##TITLE")
//   4  CALM          the first 38 bytes pass the header check as a SpectrumHeader
//   5  UXNMR         a "1R" or "FID" (or an experiment's "1I") with its acquisition file
//                    (ASCII: that starts "##TITLE")
constexpr std::array<const Family*, 11> kFamilies = {
    &kJcampFamily, &kPcnmrFamily,       &kDisnmrFamily,     &kWinnmrFamily,  &kWinnmrAsciiFamily,
    &kCalmFamily,  &kUxnmrBinaryFamily, &kUxnmrAsciiFamily, &kTopspinTarget, &kNoFamily,
    &kXl100,
};

// Lets code that knows only the FormatCatalog interface reach the table. It holds no state, so the
// single const instance below serves every caller.
class Catalog final : public FormatCatalog {
  public:
    const FormatOperations* Operations(ExportTarget target) const override {
        return formatOperations(target);
    }
};
const Catalog kCatalog;

// The first file a family's hook finds for the data set path names; path itself when none does.
std::string fileOfDataSet(std::string_view path,
                          std::string (*const Family::*hook)(std::string_view)) {
    // The hook is a pointer to member, so one loop serves both dataFileOf and decayFileOf;
    // f->*hook picks that field out of each entry.
    for (const Family* f : kFamilies) {
        if (f->*hook == nullptr)
            continue;
        // A hook that gives the path back unchanged counts as no answer and the search goes on. An
        // empty result for a non-empty path differs from it and would be returned, so a hook must
        // echo the path to decline.
        if (std::string file = (f->*hook)(path); file != path)
            return file;
    }
    return std::string(path);
}

}  // namespace

// Family names, codes and extensions are typed out here and not drawn from kFamilies. A target
// added to the table has to be added to this text too, and to kProcessTargetsHelp below.
const char* const kConversionHelp =
    "  convert INPUT OUTPUT --to FAMILY [--points FIRST:LAST] [--nucleus NAME] [--complex]\n"
    "          [--force]\n"
    "  convert --to FAMILY --out-dir DIR [--nucleus NAME] [--complex] [--force] INPUT...\n"
    "  convert --recursive SRC --out-dir DST --to FAMILY [--jobs N] [--resume] [--shard K/N]\n"
    "FAMILY: calm, pcnmr, disnmr, winnmr, uxnmr-binary, uxnmr-ascii, winnmr-ascii (any letter\n"
    "case) or the code 1, 3 to 8; or, for today's software, topspin and jcamp. INPUT is a\n"
    "spectrum's data file, as info takes it. OUTPUT is a file for calm, pcnmr and disnmr; a\n"
    "base path for winnmr and winnmr-ascii (the set is BASE.aqs, BASE.fqs and BASE.fid or\n"
    "BASE.1r and BASE.1i; an OUTPUT ending in one of these names its base); a directory for\n"
    "uxnmr-binary and\n"
    "uxnmr-ascii (created when missing, its parent must exist; acqu and proc are written, and\n"
    "acqus and procs too where the directory holds them already, since readers take those\n"
    "first). topspin writes an experiment directory (created when missing, its parent must\n"
    "exist): acqus and acqu, and fid for a decay or pdata/1/procs, proc, 1r (and 1i where the\n"
    "input has an imaginary part) for a processed spectrum; a directory holding data of\n"
    "another spectrum that would not be replaced is refused. jcamp writes one JCAMP-DX 5.01\n"
    "file: a processed spectrum's real part (with --complex also its imaginary part, as\n"
    "NTUPLES), a decay as NTUPLES NMR FID of a real and an imaginary page on a time axis.\n"
    "topspin and jcamp keep every parameter of the input (a spectrometer's acqus and procs\n"
    "whole, but what the conversion changes), write 32-bit integer data as they are with\n"
    "their NC_proc, and name the input's nucleus, that of --nucleus NAME, or 1H with a\n"
    "warning when nothing names one. calm is written from the\n"
    "16-bit samples the spectrum is loaded into, as the viewer's Export writes it; the others\n"
    "read INPUT again at full precision. An existing output file is refused unless --force is\n"
    "given, and then replaced only once the whole new set is written, as a whole: a run\n"
    "killed at any moment leaves the old set or the new one, never a mix. Only regular files\n"
    "are replaced: a directory, named pipe, device or socket at an output name is refused,\n"
    "--force or not. The written paths are printed one per line.\n"
    "With --out-dir each INPUT is written into DIR (created when missing) under a name\n"
    "derived from it: a UXNMR\n"
    "data file takes the names of the folders above it joined with '-' (DATASET-EXPNO for\n"
    "DATASET/EXPNO/fid, DATASET-EXPNO-PROCNO for DATASET/EXPNO/pdata/PROCNO/1r; an experiment\n"
    "directory DATASET/EXPNO is named after the file it stands for), any other\n"
    "file its name without the extension (a/exp.1r: exp). The name is DIR/NAME/ for the UXNMR\n"
    "families and topspin, DIR/NAME.cal, .pcn, .dis and .jdx for calm, pcnmr, disnmr and\n"
    "jcamp, and the base DIR/NAME for the winnmr families. When two inputs would write a file\n"
    "of the same name (in any letter case), the batch is refused before anything is written.\n"
    "Each input gives one line: INPUT, a tab and its OUTPUT on standard output, or the reason\n"
    "on standard error; the exit code is 2 when any failed.\n"
    "With --recursive every spectrum the Files List would show anywhere under SRC is written\n"
    "into DST under its folder in SRC and its derived name, by N worker processes (--jobs,\n"
    "default one per processor); DST/manifest.jsonl gets one JSON line per input (input,\n"
    "family, output, points, status done/failed/skipped, message, size, mtime, checksum).\n"
    "--resume skips inputs listed as done whose size, time and output are unchanged; --shard\n"
    "K/N takes the inputs whose FNV-1a hash of their path in SRC is K-1 modulo N, and writes\n"
    "DST/manifest.K-of-N.jsonl. Names two inputs would share are refused for both.";

// The span views a constant with static storage, so callers may keep it. Its order is the one
// detectFormat tries.
std::span<const Family* const> families() {
    return kFamilies;
}

// Null means no entry carries the code, which callers must check. FileFormat::Default is not such
// a case: it finds kNoFamily, whose hooks are all null.
const Family* familyOf(ExportTarget code) {
    for (const Family* f : kFamilies) {
        if (f->code == code)
            return f;
    }
    return nullptr;
}

const FormatCatalog& registeredFormats() {
    return kCatalog;
}

// Null has two meanings here: the code is in no entry, or its entry has no operations, as with
// Default and Xl100.
const FormatOperations* formatOperations(ExportTarget target) {
    const Family* f = familyOf(target);
    return f != nullptr ? f->operations : nullptr;
}

// A code without an entry reads "default", the same as FileFormat::Default itself, so the result
// can't tell the two apart.
std::string_view formatName(FileFormat format) {
    const Family* f = familyOf(format);
    return f != nullptr ? f->name : kNoFamily.name;
}

std::string_view exportTargetName(ExportTarget target) {
    const Family* f = familyOf(target);
    return f != nullptr ? f->name : kNoFamily.name;
}

// Empty for an unlisted code and for Default alike, since kNoFamily sets no tag.
std::string_view formatTag(FileFormat format) {
    const Family* f = familyOf(format);
    return f != nullptr ? f->tag : std::string_view();
}

// Without a hook the name comes back as an owned copy, so the result never depends on the lifetime
// of fileName.
std::string listName(FileFormat format, std::string_view fileName) {
    const Family* f = familyOf(format);
    return f != nullptr && f->listName != nullptr ? f->listName(fileName) : std::string(fileName);
}

std::string dataFileOf(std::string_view path) {
    return fileOfDataSet(path, &Family::dataFileOf);
}

std::string decayFileOf(std::string_view path) {
    return fileOfDataSet(path, &Family::decayFileOf);
}

// The first family that has the hook settles the answer, even when the names it returns are empty;
// later families are not asked. This differs from fileOfDataSet, which goes on after a hook
// declines.
ParameterFiles decayParameterFilesOf(std::string_view dataPath) {
    for (const Family* f : kFamilies) {
        if (f->decayParameterFiles != nullptr)
            return f->decayParameterFiles(dataPath);
    }
    return {};
}

bool isPartOfAnotherFile(std::string_view dataPath) {
    for (const Family* f : kFamilies) {
        if (f->partOfAnother != nullptr && f->partOfAnother(dataPath))
            return true;
    }
    return false;
}

// A file detected as a readable family of the File form is cleared without asking any hook.
// Default is not cleared this way: kNoFamily has the File form by default but no reader, so an
// unrecognised path still goes to the hooks.
bool isMultiDimensional(std::string_view path, FileFormat detected) {
    const Family* own = familyOf(detected);
    if (own != nullptr && own->read != nullptr && own->setForm == SetForm::File)
        return false;
    // Each family's hook is tried, not just the detected one's, because the path may be a
    // directory or a file that detection gave no format.
    for (const Family* f : kFamilies) {
        if (f->multiDimensional != nullptr && f->multiDimensional(path))
            return true;
    }
    return false;
}

// The first entry with a layout supplies it for the whole program; a second family setting
// processedSet would go unnoticed unless it stood earlier in the table.
const ProcessedSetLayout* processedSetLayout() {
    for (const Family* f : kFamilies) {
        if (f->processedSet != nullptr)
            return f->processedSet;
    }
    return nullptr;
}

const char* const kNucleusOptionHelp =
    "the observed nucleus topspin and jcamp name (1H, 13C), for an input whose parameters name "
    "none or another";
const char* const kComplexOptionHelp =
    "jcamp: write a processed spectrum's imaginary part too (NTUPLES)";

// A plain string with no link to the table, so it has to be kept in step with the target names by
// hand.
const std::string_view kDefaultProcessTarget = "topspin";
const char* const kProcessTargetsHelp =
    "  --to         topspin; any target of convert (calm, pcnmr, disnmr, winnmr, uxnmr-binary,\n"
    "               uxnmr-ascii, winnmr-ascii, topspin, jcamp); OUTPUT as for convert\n";

}  // namespace qolmar
