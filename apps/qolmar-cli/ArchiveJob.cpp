/*
 * Converts the spectra of a directory tree in worker processes and logs a manifest line for each
 * input. runArchive checks the request, loads the earlier manifest when resuming, opens the log,
 * and then runs walk and finish on a Job. In the parent, walk goes through the folders depth
 * first, visit turns their spectra into queued units, dispatch hands these to the pool, and
 * collect passes the answers to record. In a worker, serve decodes a request and convertUnit
 * carries it out, answering with a manifest line as text. Inputs that cannot be converted go
 * through refuse to the same record, so the counts, the log and the progress line change in one
 * place.
 */
#include "ArchiveJob.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <ostream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "ArchiveManifest.h"
#include "ConvertCommand.h"
#include "InputLoad.h"
#include "common/TextCase.h"
#include "formats/DetectFormat.h"
#include "formats/FormatRegistry.h"
#include "formats/SpectrumExport.h"
#include "platform/ChildPool.h"
#include "platform/DirectoryListing.h"
#include "platform/DirectorySearch.h"
#include "platform/FileStamp.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "spectrum/FileFormat.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

struct Shard {
    int index = 1, count = 1;
};

// Empty text gives the default 1/1, the whole archive. "2/4" gives index 2 of count 4, while "2",
// "2x/4", "0/4" and "5/4" give nullopt.
std::optional<Shard> parseShard(std::string_view text) {
    Shard shard;
    if (text.empty())
        return shard;
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    // from_chars stops quietly at the first character that is no digit, so the end has to be
    // compared to refuse "2x". It does accept a minus sign; the range checks below turn "-1" away.
    const auto number = [](std::string_view s, int& v) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && ec == std::errc() && end == s.data() + s.size();
    };
    if (!number(text.substr(0, slash), shard.index) ||
        !number(text.substr(slash + 1), shard.count) || shard.count < 1 || shard.index < 1 ||
        shard.index > shard.count) {
        return std::nullopt;
    }
    return shard;
}

// Both spellings count, because paths from the command line may use "/" whatever the host's own
// separator is.
bool endsInSeparator(std::string_view path) {
    return !path.empty() && (path.back() == '/' || path.back() == kPathSeparator);
}

// Names are appended straight to the result. An empty path comes back as the bare separator, not
// as the current folder, so callers must not pass one.
std::string withSeparator(std::string path) {
    if (!endsInSeparator(path))
        path += kPathSeparator;
    return path;
}

// A relative path of the manifest ("a/b/") as a host path.
std::string hostRelative(std::string rel) {
    std::replace(rel.begin(), rel.end(), '/', kPathSeparator);
    return rel;
}

// The folder above path ("." for a name without one).
std::string parentOf(std::string path) {
    // Trailing separators go first, so that "a/b/" gives "a" and not "a/b". A path of one
    // character is kept, which leaves "/" as it is.
    while (path.size() > 1 && endsInSeparator(path))
        path.pop_back();
    const std::size_t cut = path.find_last_of(std::string("/") + kPathSeparator);
    if (cut == std::string::npos)
        return ".";
    // A separator at position 0 is the root itself and has to stay: "/x" gives "/", not an empty
    // string.
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

// Device and inode together name a file or folder independently of the path that leads to it.
// Folders are compared by this rather than by text, so links and different spellings do not
// matter.
struct Identity {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const FileStamp& stamp) {
    return {stamp.device, stamp.inode};
}

// True when path, or the nearest folder above it that exists, is the folder ancestor or lies
// beneath it, however either is spelled and through whatever links.
bool liesWithin(std::string path, const Identity& ancestor) {
    // The destination may not exist yet, so this climbs to the first folder that does. parentOf
    // returns "/" and "." unchanged or as ".", so the guard is what ends the loop if even those
    // cannot be stamped.
    for (int guard = 0; !fileStamp(path) && guard < 4096; ++guard)
        path = parentOf(path);
    for (int depth = 0; depth < 4096; ++depth) {
        const auto here = fileStamp(path);
        if (!here)
            return false;
        if (identityOf(*here) == ancestor)
            return true;
        // Going up by ".." lets the file system resolve links, which cutting the text would not.
        // With /tmp/l a link to /src/a, the next folder looked at is /src, not /tmp. At the root
        // ".." is the same folder again, which ends the climb.
        const std::string up = withSeparator(path) + "..";
        const auto above = fileStamp(up);
        if (!above || identityOf(*above) == identityOf(*here))
            return false;  // the root
        path = up;
    }
    return false;
}

// A relative path from the manifest that stays inside the destination: no root, no "..".
bool staysInside(std::string_view rel) {
    // A colon is refused anywhere, which rules out drive spellings such as "C:x". An output whose
    // name contains one is therefore not accepted as done, and its input is converted again.
    if (rel.empty() || rel[0] == '/' || rel[0] == kPathSeparator || rel.find(':') != rel.npos)
        return false;
    std::size_t start = 0;
    // Whole components are compared, so "a..b" passes. The bound includes rel.size() so that the
    // part after a final separator is looked at too: for "a/.." the second round takes positions 2
    // to 4 and finds "..".
    while (start <= rel.size()) {
        std::size_t end = rel.find_first_of(std::string("/") + kPathSeparator, start);
        if (end == std::string_view::npos)
            end = rel.size();
        if (rel.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// readable tells a folder that could not be opened from one that is merely empty; visit reports
// the first and passes over the second. The names are bare, without the folder's path.
struct FolderContents {
    bool readable = true;
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, FileFormat>> spectra;
};

// What the Files List would show of the folder at path (ending in the separator): its folders
// and its recognised spectrum files, each in order of name.
FolderContents listFolder(const std::string& path) {
    FolderContents contents;
    ListingScope scope;
    DirectorySearch search;
    SearchRecord record;
    SearchStatus status = search.findFirst(path + "*", kAttrDirectory, record);
    // PathNotFound is the one status that marks the folder as unreadable. Another status that is
    // not Ok just ends the listing with what was found so far.
    if (status == SearchStatus::PathNotFound) {
        contents.readable = false;
        return contents;
    }
    for (; status == SearchStatus::Ok; status = search.findNext(record)) {
        // Hidden and system entries are neither converted nor entered.
        if (record.name == "." || record.name == ".." ||
            (record.attribute & (kAttrHidden | kAttrSystem)) != 0) {
            continue;
        }
        if ((record.attribute & kAttrDirectory) != 0) {
            contents.folders.push_back(record.name);
        } else {
            // FileFormat::Default stands for a file that was not recognised. A file belonging to
            // another spectrum is left out too, so that the pair yields one unit.
            const FileFormat format = detectFormat(path + record.name, record.size);
            if (format != FileFormat::Default && !isPartOfAnotherFile(path + record.name))
                contents.spectra.emplace_back(record.name, format);
        }
    }
    // The search's order is not relied on. Sorting makes repeated runs visit and report in the
    // same order; it compares bytes, so "B" comes before "a".
    std::sort(contents.folders.begin(), contents.folders.end());
    std::sort(contents.spectra.begin(), contents.spectra.end());
    return contents;
}

// One spectrum to convert.
struct Unit {
    std::string path;       // the input as a host path
    std::string rel;        // relative to SRC, "/" between folders
    std::string outFolder;  // the folder in DST it goes into, a host path ending in the separator
    std::string outRel;     // that folder relative to DST ("" or "a/b/")
    FileFormat format = FileFormat::Default;
};

// What the single conversion said on its error stream, without the program's name, as one line.
std::string messageOf(const std::string& text) {
    std::string message;
    std::istringstream lines(text);
    std::string line;
    constexpr std::string_view kProgram = "qolmar-cli: ";
    while (std::getline(lines, line)) {
        if (line.rfind(kProgram, 0) == 0)
            line.erase(0, kProgram.size());
        if (line.empty())
            continue;
        message += (message.empty() ? "" : "; ") + line;
    }
    return message;
}

// Runs in the worker: converts one input (or finds it done by an earlier run) and answers with
// its manifest line.
std::string convertUnit(const Unit& unit, const ArchiveRequest& request, const std::string& dst,
                        const ManifestLine* previous) {
    ManifestLine line;
    line.input = unit.rel;
    line.family = std::string(formatName(unit.format));
    const auto stamp = fileStamp(unit.path);
    if (stamp) {
        line.size = stamp->size;
        line.modifiedNs = stamp->modifiedNs;
    }
    // An earlier result is reused when it did not fail, the input has the same size and time, and
    // the output still has the recorded checksum. The empty checksum must be excluded, because
    // outputChecksum also returns an empty string for a missing output and the two would match.
    // staysInside comes before outputChecksum, as the path is built from the manifest's text.
    if (previous && previous->status != ArchiveStatus::Failed && stamp &&
        previous->size == line.size && previous->modifiedNs == line.modifiedNs &&
        !previous->checksum.empty() && staysInside(previous->output) &&
        outputChecksum(dst + hostRelative(previous->output)) == previous->checksum) {
        // The whole earlier line is taken over, so its output, points and checksum reach the new
        // line as well. Skipped is accepted by the test above like Done, so a third run can skip
        // the input again.
        line = *previous;
        line.status = ArchiveStatus::Skipped;
        return formatManifestLine(line);
    }

    // The conversion writes to these strings instead of the worker's own streams, because its
    // output path and messages have to go into the manifest line.
    std::ostringstream out, err;
    ConvertRequest convert;
    convert.paths = {unit.path};
    convert.family = request.family;
    convert.outDir = unit.outFolder;
    // A resumed run replaces what an interrupted one may have left of an input not yet listed.
    convert.force = request.force || request.resume;
    // A new budget for each input, so that what one conversion used does not count against the
    // next.
    HeapBudget heap;
    const int code = runConvert(out, err, convert, heap);
    line.message = messageOf(err.str());
    const std::string said = out.str();
    // A successful conversion names its output after a tab. Without a tab there is no output to
    // record, so that counts as failed even when the code is 0.
    const std::size_t tab = said.find('\t');
    if (code != 0 || tab == std::string::npos) {
        line.status = ArchiveStatus::Failed;
        if (line.message.empty())
            line.message = "the conversion failed";
        return formatManifestLine(line);
    }
    std::string target = said.substr(tab + 1);
    while (!target.empty() && (target.back() == '\n' || target.back() == '\r'))
        target.pop_back();
    line.status = ArchiveStatus::Done;
    // With outFolder "/dst/a/" and target "/dst/a/x.dat" this leaves "x.dat", and outRel "a/"
    // makes it "a/x.dat". The manifest thus holds no absolute path, and a later run finds the
    // output again by putting dst in front.
    std::string outName = target.rfind(unit.outFolder, 0) == 0
                              ? target.substr(unit.outFolder.size())
                              : splitPath(target).name;
    std::replace(outName.begin(), outName.end(), kPathSeparator, '/');
    line.output = unit.outRel + outName;
    line.checksum = outputChecksum(target);
    // The input is loaded once more just to count its points: 2048 words at 2 words a point give
    // 1024. If this load fails, the line stays Done and points keeps its initial value.
    Spectrum spectrum(heap);
    if (loadInput(spectrum, unit.path).status == ReadStatus::Success)
        line.points = spectrum.header.size / spectrum.wordsPerPoint();
    return formatManifestLine(line);
}

// Calls take with each line of the file at path; nothing when it cannot be read.
template <typename Take>
void forEachLine(const std::string& path, Take take) {
    HostFile in;
    if (!in.open(path))
        return;
    std::string pending;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::int64_t n = in.read(buffer.data(), buffer.size());
        if (n <= 0)
            break;
        // A line can be split between two reads, so the unfinished tail stays in pending. Reads of
        // "ab\ncd" and "ef\n" give the lines "ab" and "cdef".
        pending.append(buffer.data(), static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            // The view points into pending, which is changed right after this loop, so take must
            // copy whatever it wants to keep.
            take(std::string_view(pending).substr(start, end - start));
        }
        pending.erase(0, start);
    }
    // The last line may lack its newline, for instance when a run was interrupted while writing.
    // It is handed over all the same; parseManifestLine turns it away if it was cut short.
    if (!pending.empty())
        take(std::string_view(pending));
}

// The state of one run. The pool's callback holds this, and err_ and request_ are references, so a
// Job must stay where it was built and not outlive its arguments.
class Job {
  public:
    Job(std::ostream& err, const ArchiveRequest& request, Shard shard, int jobs, std::string dst,
        Identity dstId)
        : err_(err),
          request_(request),
          shard_(shard),
          pool_(jobs, [this](const std::string& text) { return serve(text); }),
          dst_(std::move(dst)),
          dstId_(dstId),
          start_(std::chrono::steady_clock::now()) {}

    // The earlier run's lines by input path relative to SRC. To be filled before walk, since
    // dispatch looks inputs up here; empty when the run does not resume.
    std::unordered_map<std::string, ManifestLine> previous;
    // Has to be open before walk, because record appends to it.
    LineLog log;

    // Goes through the tree depth first with a stack of its own instead of recursion. src must end
    // in a separator. A folder's own spectra are queued before its subfolders are entered, and the
    // call returns once no worker is running.
    void walk(const std::string& src, Identity srcId) {
        srcId_ = srcId;
        // A folder being walked: path is the host path ending in the separator, rel the same place
        // relative to SRC ("" or "a/b/"), and next the index of the subfolder to enter next.
        struct Frame {
            std::string path, rel;
            Identity id;
            std::vector<std::string> folders;
            std::size_t next = 0;
        };
        std::vector<Frame> stack;
        stack.push_back({src, "", srcId, {}, 0});
        stack.back().folders = visit(stack.back().path, stack.back().rel);
        dispatchQueued(false);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.folders.size()) {
                stack.pop_back();
                continue;
            }
            // name refers into the top frame, and push_back may move the frames. below therefore
            // gets its own copies, and neither name nor top is used after the push.
            const std::string& name = top.folders[top.next++];
            Frame below{top.path + name + kPathSeparator, top.rel + name + "/", {}, {}, 0};
            const auto stamp = fileStamp(below.path);
            // Looked at again because the folder may have gone, or stopped being a folder, since
            // its parent was listed.
            if (!stamp || !stamp->directory)
                continue;
            // The stack holds just the chain of folders down to here. A folder reached by two
            // separate links is thus walked under both names, while one that contains itself is
            // not.
            below.id = identityOf(*stamp);
            // A link back up the tree, or into the output tree, is not followed.
            const bool seen =
                below.id == dstId_ || std::any_of(stack.begin(), stack.end(),
                                                  [&](const Frame& f) { return f.id == below.id; });
            if (seen)
                continue;
            below.folders = visit(below.path, below.rel);
            stack.push_back(std::move(below));
            dispatchQueued(false);
        }
        // The total is final from here on, so the progress line drops its "+" and can show the
        // time left.
        walkDone_ = true;
        dispatchQueued(true);
        while (pool_.running() > 0)
            collect();
        showProgress(true);
    }

    // A manifest that could not be written gives exit code 2 even when every conversion went well,
    // because a later run could not resume from it.
    int finish(std::ostream& out, const std::string& manifest) {
        out << "done " << done_ << ", failed " << failed_ << ", skipped " << skipped_ << " ("
            << manifest << ")\n";
        return failed_ == 0 && !manifestFailed_ ? 0 : 2;
    }

  private:
    // The shard depends on nothing but the relative path and the count, so separate runs agree
    // without talking to each other and each path falls into exactly one shard. Shard 2/4 takes
    // the hashes that leave remainder 1.
    bool inShard(std::string_view rel) const {
        return shard_.count == 1 || fnv1a64(rel) % static_cast<std::uint64_t>(shard_.count) ==
                                        static_cast<std::uint64_t>(shard_.index - 1);
    }

    // Lists one folder, converts its spectra of this shard, and returns its folders.
    std::vector<std::string> visit(const std::string& path, const std::string& rel) {
        FolderContents contents = listFolder(path);
        // The folder itself is recorded as an input, "a/b/" as "a/b" and SRC as ".". inShard lets
        // one shard report it rather than all of them. The status stays at ManifestLine's initial
        // value here and in refuse, so that default decides how both are counted.
        if (!contents.readable) {
            const std::string self = rel.empty() ? "." : rel.substr(0, rel.size() - 1);
            if (inShard(self)) {
                ++found_;
                ManifestLine line;
                line.input = self;
                line.message = "the folder cannot be read";
                record(line);
            }
            return {};
        }
        // Outputs of one folder go into one folder of DST: names that would meet there (equal
        // but for letter case, or the name of a folder below) are refused for every input
        // that shares them, whichever shard it falls into.
        std::vector<std::string> names;
        // How many entries want each name in the output folder, by the name in capitals: "Peak.x"
        // and "PEAK.X" both count under "PEAK.X" and make 2.
        std::unordered_map<std::string, int> uses;
        for (const std::string& f : contents.folders)
            ++uses[upper(f)];
        for (const auto& [name, format] : contents.spectra) {
            // names[i] belongs to contents.spectra[i]. Inputs of other shards are named as well;
            // otherwise a clash between two shards would go unnoticed in both.
            names.push_back(derivedName(path + name, format));
            ++uses[upper(names.back())];
        }
        const std::string outFolder = dst_ + hostRelative(rel);
        bool outFolderMade = false;
        std::deque<Unit> queue;
        for (std::size_t i = 0; i < contents.spectra.size(); ++i) {
            const auto& [name, format] = contents.spectra[i];
            Unit unit{path + name, rel + name, outFolder, rel, format};
            if (!inShard(unit.rel))
                continue;
            // Counted after the shard test, so the total shown is this shard's share and not the
            // whole archive.
            ++found_;
            // The input's own name is counted too, so 1 means that it is alone.
            if (uses[upper(names[i])] > 1) {
                std::string others;
                for (std::size_t j = 0; j < contents.spectra.size(); ++j) {
                    if (j != i && equalsIgnoreCase(names[j], names[i]))
                        others += (others.empty() ? "" : ", ") + rel + contents.spectra[j].first;
                }
                for (const std::string& f : contents.folders) {
                    if (equalsIgnoreCase(f, names[i]))
                        others += (others.empty() ? "the folder " : ", the folder ") + rel + f;
                }
                refuse(unit, "the name " + rel + names[i] + " in the output is taken by " + others +
                                 " as well; neither is written");
                continue;
            }
            // With SRC inside DST, DST/rel can be a folder of SRC (SRC = DST/p, rel = p/...):
            // nothing is written into the tree being read.
            if (!outFolderMade && liesWithin(outFolder, srcId_)) {
                refuse(unit, "its output folder " + outFolder + " lies inside the source tree");
                continue;
            }
            // Made with exactly this spelling, so that a folder of another letter case that is
            // there already does not take its outputs.
            if (!outFolderMade && !createDirectories(outFolder)) {
                refuse(unit, "the output folder " + outFolder + " cannot be made");
                continue;
            }
            // The folder is made when the first acceptable input of this shard needs it, so a
            // source folder without spectra does not get one of its own in DST.
            outFolderMade = true;
            queue.push_back(std::move(unit));
        }
        // An empty queue must not be stored, since dispatchQueued takes the front unit without
        // looking.
        if (!queue.empty())
            queued_.push_back(std::move(queue));
        showProgress(false);
        return std::move(contents.folders);
    }

    // Records an input as not converted, with its size and time if it can still be stamped. Also
    // used when a worker could not be started or died over the input.
    void refuse(const Unit& unit, const std::string& why) {
        ManifestLine line;
        line.input = unit.rel;
        line.family = std::string(formatName(unit.format));
        if (const auto stamp = fileStamp(unit.path)) {
            line.size = stamp->size;
            line.modifiedNs = stamp->modifiedNs;
        }
        line.message = why;
        record(line);
    }

    // The inputs of up to --jobs folders wait here and are handed out a folder in turn, so
    // that the workers write into different folders of DST rather than queue for one.
    void dispatchQueued(bool all) {
        // With a limit of 2 and folders A (a1, a2) and B (b1, b2), the order is a1, b1, a2. Then
        // just B is left, and b2 waits until another folder is queued or the walk is over and all
        // is true.
        while (!queued_.empty() && (all || static_cast<int>(queued_.size()) >= pool_.limit())) {
            std::deque<Unit> folder = std::move(queued_.front());
            queued_.pop_front();
            dispatch(folder.front());
            folder.pop_front();
            if (!folder.empty())
                queued_.push_back(std::move(folder));
        }
    }

    void dispatch(const Unit& unit) {
        // Waits for a free worker. Collecting here is also what gets results recorded while the
        // walk is still going on.
        while (pool_.running() >= pool_.limit())
            collect();
        const auto old = previous.find(unit.rel);
        // Answers can come back in a different order than the requests went out; the tag leads
        // each one back to its unit.
        const std::uint64_t tag = nextTag_++;
        std::string why;
        const std::string request = encodeRequest(
            unit, old == previous.end() ? std::string() : formatManifestLine(old->second));
        if (!pool_.start(tag, request, why)) {
            refuse(unit, "no worker process can be started: " + why);
            return;
        }
        // Entered once the start has succeeded, so every running request has an entry and a
        // refused one leaves none. collect relies on this when it looks up the tag.
        running_.emplace(tag, unit);
    }

    // What a worker is given for one input: the unit's fields and the input's previous
    // manifest line (empty when none), each ended by a zero byte.
    static std::string encodeRequest(const Unit& unit, const std::string& previousLine) {
        std::string request;
        for (const std::string* field :
             {&unit.path, &unit.rel, &unit.outFolder, &unit.outRel, &previousLine}) {
            // The zero byte cannot occur inside a field: host paths do not contain it, and
            // formatManifestLine escapes control characters.
            request += *field;
            request += '\0';
        }
        // The format is a single byte without an end mark, so the values of FileFormat have to fit
        // into a char.
        request += static_cast<char>(unit.format);
        return request;
    }

    // Runs in the worker.
    std::string serve(const std::string& request) const {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Stops after five fields, because the format byte that follows may itself be zero and
        // must not be taken for the end of another field.
        for (std::size_t end;
             fields.size() < 5 && (end = request.find('\0', start)) != request.npos;
             start = end + 1) {
            fields.push_back(request.substr(start, end - start));
        }
        // Exactly one byte, the format, must be left. An empty answer does not parse as a manifest
        // line, so collect reports the input as failed.
        if (fields.size() != 5 || start + 1 != request.size())
            return {};
        // The fields come in the order in which encodeRequest wrote them; the two have to be
        // changed together.
        const Unit unit{fields[0], fields[1], fields[2], fields[3],
                        static_cast<FileFormat>(request[start])};
        // An empty field, for an input without an earlier line, does not parse and becomes a null
        // pointer.
        const auto before = parseManifestLine(fields[4]);
        return convertUnit(unit, request_, dst_, before ? &*before : nullptr);
    }

    void collect() {
        ChildResult result;
        if (!pool_.next(result))
            return;
        const auto it = running_.find(result.tag);
        // Copied before the erase, which destroys the entry; refuse below still needs the unit.
        const Unit unit = it->second;
        running_.erase(it);
        std::optional<ManifestLine> line;
        if (result.completed)
            line = parseManifestLine(result.text);
        if (!line) {
            // When the worker did not complete, result.text holds the reason instead of a manifest
            // line.
            refuse(unit, result.completed ? "the worker gave no answer" : result.text);
            return;
        }
        record(*line);
    }

    // Runs in the parent alone, so lines of different workers cannot mix in the log. Failed inputs
    // are logged too; on a resumed run convertUnit sees that status and tries them again.
    void record(const ManifestLine& line) {
        switch (line.status) {
            case ArchiveStatus::Done:
                ++done_;
                break;
            case ArchiveStatus::Skipped:
                ++skipped_;
                break;
            case ArchiveStatus::Failed:
                ++failed_;
                clearProgress();
                err_ << "qolmar-cli: " << line.input << ": " << line.message << '\n';
                break;
        }
        // Reported once, not for each input. The conversions go on, and finish turns the flag into
        // exit code 2.
        if (!log.append(formatManifestLine(line)) && !manifestFailed_) {
            manifestFailed_ = true;
            clearProgress();
            err_ << "qolmar-cli: the manifest cannot be written: " << lastSystemError() << '\n';
        }
        showProgress(false);
    }

    // Messages and the progress line share err_, so the line is wiped before a message is written
    // over it.
    void clearProgress() {
        if (request_.progress && progressShown_) {
            err_ << "\r\033[K" << std::flush;
            progressShown_ = false;
        }
    }

    // done/total, the rate and the time left, at most five times a second.
    void showProgress(bool last) {
        if (!request_.progress)
            return;
        const auto now = std::chrono::steady_clock::now();
        // Once a message has wiped the line, progressShown_ is false and the line is drawn again
        // without waiting. The last call is not held back either, as it ends the line.
        if (!last && progressShown_ && now - shownAt_ < std::chrono::milliseconds(200))
            return;
        shownAt_ = now;
        const std::int64_t finished = done_ + failed_ + skipped_;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(finished) / seconds : 0;
        char text[160];
        int n = std::snprintf(text, sizeof text, "\r%lld/%lld%s  %.1f/s",
                              static_cast<long long>(finished), static_cast<long long>(found_),
                              walkDone_ ? "" : "+", rate);
        // snprintf returns the length it wanted, which can exceed the buffer, so n is checked
        // before it serves as an offset.
        if (walkDone_ && rate > 0 && n > 0 && static_cast<std::size_t>(n) < sizeof text) {
            // With 500 found, 200 finished and a rate of 2.5 a second, 300 / 2.5 = 120 seconds are
            // shown as "2:00 left".
            const auto left = static_cast<long long>(static_cast<double>(found_ - finished) / rate);
            std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "  %lld:%02lld left",
                          left / 60, left % 60);
        }
        err_ << text << "\033[K" << (last ? "\n" : "") << std::flush;
        progressShown_ = !last;
    }

    std::ostream& err_;
    const ArchiveRequest& request_;
    Shard shard_;
    ChildPool pool_;
    std::string dst_;
    Identity dstId_;
    // Set by walk; visit compares output folders with it.
    Identity srcId_;
    // One queue of units for each folder, none of them empty, taken in turn from the front.
    std::deque<std::deque<Unit>> queued_;
    // The units now with a worker, by tag.
    std::unordered_map<std::uint64_t, Unit> running_;
    std::uint64_t nextTag_ = 0;
    // found_ counts this shard's inputs and unreadable folders. Each ends up in exactly one of the
    // other three, so their sum reaches found_ at the end.
    std::int64_t found_ = 0, done_ = 0, failed_ = 0, skipped_ = 0;
    bool walkDone_ = false;
    bool manifestFailed_ = false;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point start_, shownAt_;
};

int refuseJob(std::ostream& err, const std::string& why) {
    err << "qolmar-cli: convert: " << why << '\n';
    return 2;
}

}  // namespace

// The index plays no part for a count of 1, so "--shard 1/1" and no shard at all use the same
// manifest.
std::string manifestName(int shardIndex, int shardCount) {
    if (shardCount <= 1)
        return "manifest.jsonl";
    return "manifest." + std::to_string(shardIndex) + "-of-" + std::to_string(shardCount) +
           ".jsonl";
}

// The checks come in an order that leaves the disk untouched until the request is known to be
// usable; making DST is the first change.
int runArchive(std::ostream& out, std::ostream& err, const ArchiveRequest& request) {
    const auto family = parseFamily(request.family);
    if (!family)
        return refuseJob(err, "unknown family " + request.family);
    if (!canExport(*family))
        return refuseJob(err,
                         "the family " + std::string(exportTargetName(*family)) + " has no writer");
    const auto shard = parseShard(request.shard);
    if (!shard)
        return refuseJob(err, "--shard takes K/N with 1 <= K <= N");
    if (request.jobs < 0)
        return refuseJob(err, "--jobs takes a number of workers, 1 or more");
    if (request.destination.empty())
        return refuseJob(err, "--recursive needs --out-dir DST");
    const auto srcStamp = fileStamp(request.source);
    if (!srcStamp || !srcStamp->directory)
        return refuseJob(err, request.source + " is no directory to convert");
    const Identity srcId = identityOf(*srcStamp);
    // Checked before DST is made, which liesWithin allows for. DST equal to SRC is refused as
    // well. SRC inside DST is permitted, and visit then keeps outputs out of the source tree.
    if (liesWithin(request.destination, srcId))
        return refuseJob(err, "the output " + request.destination + " lies inside " +
                                  request.source + "; choose one outside it");
    if (!createDirectories(request.destination))
        return refuseJob(err, request.destination + " cannot be made as a directory");
    // Stamped after it was made, because walk needs the identity to keep from entering DST.
    const auto dstStamp = fileStamp(request.destination);
    if (!dstStamp)
        return refuseJob(err, request.destination + " cannot be read");

    const std::string dst = withSeparator(request.destination);
    const std::string manifest = dst + manifestName(shard->index, shard->count);
    Job job(err, request, *shard, request.jobs == 0 ? processorCount() : request.jobs, dst,
            identityOf(*dstStamp));
    // Read before the log is opened on the same path. A missing manifest yields no lines, and the
    // run then starts from the beginning.
    if (request.resume) {
        forEachLine(manifest, [&](std::string_view text) {
            // Lines that do not parse are passed over. Later lines replace earlier ones, so an
            // input that failed first and was done in a rerun counts as done.
            if (auto line = parseManifestLine(text))
                job.previous.insert_or_assign(line->input, std::move(*line));
        });
    }
    // Cleared so that the error reported below comes from opening the log and not from an earlier
    // call.
    clearSystemError();
    if (!job.log.open(manifest, !request.resume))
        return refuseJob(err, manifest + " cannot be written: " + lastSystemError());
    job.walk(withSeparator(request.source), srcId);
    return job.finish(out, manifest);
}

}  // namespace qolmar
