// A set replaced over an older one is read whole, old or new, after a kill at every step of its
// replacement: a child process converts and is killed at the step, and the parent then reads the
// set as the program does (which completes what the child left) and compares it file by file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>

#include "formats/ExportFixture.h"
#include "formats/FormatRegistry.h"
#include "platform/DirectoryListing.h"
#include "platform/ReplacementSet.h"
#include "support/ChildProcess.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

std::size_t killAt = 0;

void killAtStep(std::size_t step) {
    if (step == killAt)
        std::raise(SIGKILL);
}

// Every file below dir, by its path relative to dir, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).string()] = test::text(e.path().string());
    }
    return files;
}

// The set of target as a folder of its own: a folder target is that folder; a WIN-NMR base lies
// in a folder that holds nothing else.
struct Family {
    ExportTarget target;
    bool folder;
};

TEST(SetReplacement, AKillAtAnyStepLeavesTheWholeOldSetOrTheWholeNewOne) {
    const Family families[] = {{FileFormat::Winnmr, false},
                               {FileFormat::WinnmrAscii, false},
                               {FileFormat::UxnmrBinary, true},
                               {FileFormat::UxnmrAscii, true},
                               {ModernTarget::Topspin, true}};
    test::TempDir dir;
    HeapBudget heap;
    const auto a = test::loadSpectrum(
        heap, test::writeSpectrumSet(dir, "a", {.format = FileFormat::UxnmrAscii, .points = 512}));
    const auto b = test::loadSpectrum(
        heap,
        test::writeSpectrumSet(
            dir, "b",
            {.format = FileFormat::UxnmrBinary, .points = 1024, .widthHz = 4000.0, .freq = 500.0}));
    ASSERT_EQ(a->status, ReadStatus::Success);
    ASSERT_EQ(b->status, ReadStatus::Success);

    for (const Family& f : families) {
        const std::string what(exportTargetName(f.target));
        const auto place = [&](const std::string& folder) {
            return f.folder ? dir.file(folder) + "/" : dir.file(folder) + "/s";
        };
        const auto write = [&](const Spectrum& s, const std::string& folder) {
            fs::create_directories(dir.path() / folder);
            Converter converter(heap, registeredFormats());
            return ExportSpectrum(converter, s, place(folder), f.target, true).status;
        };
        ASSERT_EQ(write(*a->spectrum, "old-" + what), ExportStatus::Success) << what;
        ASSERT_EQ(write(*b->spectrum, "new-" + what), ExportStatus::Success) << what;
        const auto oldSet = filesBelow(dir.path() / ("old-" + what));
        const auto newSet = filesBelow(dir.path() / ("new-" + what));
        ASSERT_NE(oldSet, newSet) << what;

        const std::string folder = "set-" + what;
        bool completed = false;
        for (killAt = 0; !completed; ++killAt) {
            fs::remove_all(dir.path() / folder);
            ASSERT_EQ(write(*a->spectrum, folder), ExportStatus::Success);
            const test::ChildOutcome outcome = test::runInChild([&] {
                setSetStepHook(killAtStep);
                return write(*b->spectrum, folder) == ExportStatus::Success;
            });
            completed = outcome == test::ChildOutcome::Passed;
            const std::string at = what + ", killed at step " + std::to_string(killAt);

            // What the program reads next completes the set first, as every load does; every
            // other step within a listing scope, as info reads, whose listing of the folder the
            // completion shares and then drops.
            const std::string data =
                f.folder ? (f.target == ModernTarget::Topspin ? dir.file(folder) + "/pdata/1/1r"
                                                              : dir.file(folder) + "/1r")
                         : dir.file(folder) + "/s.1r";
            const auto read = [&] {
                std::optional<ListingScope> oneListing;
                if (killAt % 2 == 1)
                    oneListing.emplace();
                settleReplacementsAround(data);
                return test::loadSpectrum(heap, data);
            }();
            EXPECT_EQ(read->status, ReadStatus::Success) << at;
            std::map<std::string, std::string> files = filesBelow(dir.path() / folder);
            std::erase_if(files, [](const auto& e) {
                return fs::path(e.first).filename().string().rfind(".qolmar-", 0) == 0;
            });
            if (killAt == 0)
                EXPECT_EQ(files, oldSet) << at;
            else
                EXPECT_EQ(files, newSet) << at;
            EXPECT_EQ(read->spectrum->header.size, (killAt == 0 ? a : b)->spectrum->header.size)
                << at;

            // The next run that writes there leaves no temporary of the killed one.
            ASSERT_EQ(write(*a->spectrum, folder), ExportStatus::Success) << at;
            EXPECT_EQ(filesBelow(dir.path() / folder), oldSet) << at;
        }
        // A set of four or more files: every rename of it was a step.
        EXPECT_GE(killAt, 7u) << what;
    }
}

}  // namespace
}  // namespace qolmar
