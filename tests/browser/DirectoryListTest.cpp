#include "browser/DirectoryList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/DisplayText.h"
#include "common/TextCase.h"
#include "platform/HostDirectory.h"
#include "platform/HostFile.h"
#include "spectrum/Spectrum.h"
#include "support/ChildProcess.h"
#include "support/FamilyFixtures.h"
#include "support/TempDir.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using namespace std::string_literals;

class NoDrives : public DriveHost {
  public:
    int floppyCount() const override { return floppies; }
    bool rootEnterable(char letter) const override { return letter < firstMissing; }
    int floppies = 0;
    char firstMissing = 'C';
};

// A CALM file of 100 samples: the smallest recognised spectrum.
std::vector<std::uint8_t> calmBytes() {
    return test::calmFile({.size = 100, .widthHz = 99.0, .hzPerPoint = 1.0},
                          std::vector<std::int16_t>(100, 1));
}
void writeCalm(const TempDir& dir, const std::string& name) {
    dir.write(name, calmBytes());
}

void writeWinnmrSet(const TempDir& dir, const std::string& dataName) {
    test::writeWinnmr(dir, dataName, std::vector<float>(100, 1.0f),
                      {.widthHz = 99.0, .td = 100, .si = 100, .freq = 400.0},
                      test::Params{.si = 100}, true);
}

class DirectoryListTest : public ::testing::Test {
  protected:
    void SetUp() override { home = currentDirectory(); }
    void TearDown() override { changeDirectory(home); }

    // Creates the list on dir, scanned.
    void open(const fs::path& where, SortOrder order = SortOrder::Name) {
        list.Create(
            where.string(), "*.*", [this](const std::string& p) { chosen.push_back(p); },
            [this](const std::string& p) { failed.push_back(p); }, order);
        list.Rescan();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (int i = 0; i < list.entryCount(); ++i)
            out.push_back(list.entry(i).displayText);
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int i = 0; i < list.entryCount(); ++i)
            out.push_back(list.entry(i).name);
        return out;
    }

    std::string home;
    NoDrives drives;
    HeapBudget heap;
    DirectoryList list{drives, heap};
    std::vector<std::string> chosen, failed;
    TempDir dir;
};

TEST_F(DirectoryListTest, ParentFirstThenDirectoriesThenSpectraWithTheirTags) {
    fs::create_directory(dir.path() / "zeta");
    fs::create_directory(dir.path() / "Alpha");
    fs::create_directory(dir.path() / ".hidden");
    writeCalm(dir, "spec.clm");
    writeCalm(dir, ".secret.clm");                  // hidden: never listed
    dir.write("notes.txt", std::string(300, 'x'));  // not a spectrum
    test::writeUxnmrText(dir, std::vector<std::int32_t>(100, 1),
                         {.widthHz = 99.0, .td = 100, .freq = 400.0}, {.si = 100});
    writeWinnmrSet(dir, "sample.1r");
    open(dir.path());
    EXPECT_EQ(texts(), (std::vector<std::string>{"..           [DIR]", "Alpha        [DIR]",
                                                 "zeta         [DIR]", "ft           UXNMR",
                                                 "sample   ft  WINNMR", "spec     clm  CALM"}));
    EXPECT_EQ(list.entry(3).name, "FT");
    EXPECT_EQ(list.entry(3).formatCode, 7);
    EXPECT_EQ(list.entry(4).name, "sample.FT");
    EXPECT_EQ(list.entry(0).formatCode, kNoFormat);
}

TEST_F(DirectoryListTest, SortOrdersKeepDirectoriesInFront) {
    fs::create_directory(dir.path() / "d2");
    fs::create_directory(dir.path() / "d1");
    writeWinnmrSet(dir, "b.fid");
    writeWinnmrSet(dir, "a.1r");
    writeWinnmrSet(dir, "c.fid");
    struct Case {
        SortOrder order;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {SortOrder::Name, {"..", "d1", "d2", "a.FT", "b.fid", "c.fid"}},
        {SortOrder::Extension, {"..", "d1", "d2", "b.fid", "c.fid", "a.FT"}},
    };
    for (const Case& c : cases) {
        open(dir.path(), c.order);
        EXPECT_EQ(names(), c.names) << sortOrderName(c.order);
    }
    // Unsorted keeps the directory order but still puts the directories first.
    open(dir.path(), SortOrder::Unsorted);
    EXPECT_EQ(list.entry(0).name, "..");
    EXPECT_TRUE(list.entry(2).isDirectory());
    EXPECT_FALSE(list.entry(3).isDirectory());

    // A new order applies from the next rescan only.
    open(dir.path(), SortOrder::Name);
    list.SetSortOrder(SortOrder::Extension);
    EXPECT_EQ(list.entry(3).name, "a.FT");
    list.Rescan();
    EXPECT_EQ(list.entry(3).name, "b.fid");
}

TEST_F(DirectoryListTest, ADirectoryOfUnknownFilesShowsOnlyTheParent) {
    dir.write("readme", std::string(500, 'r'));
    dir.write("tiny.fid", "x");
    open(dir.path());
    EXPECT_EQ(names(), std::vector<std::string>{".."});
}

TEST_F(DirectoryListTest, LongNamesAreKeptInFullAndOpenTheirOwnFile) {
    const std::string name = "menthol-processed-500MHz.clm";
    writeCalm(dir, name);
    open(dir.path());
    ASSERT_EQ(list.entryCount(), 2);
    EXPECT_EQ(list.entry(1).name, name);
    EXPECT_EQ(list.entry(1).displayText, "menthol~ clm  CALM");
    list.Activate(1);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], (dir.path() / name).string());
    EXPECT_TRUE(fs::exists(chosen[0]));
}

TEST_F(DirectoryListTest, ActivatingDirectoriesChangesThePathButNotTheProcessDirectory) {
    fs::create_directory(dir.path() / "sub");
    writeCalm(dir, "sub/inner.clm");
    open(dir.path());
    const std::string top = list.path();
    list.Activate(1);  // "sub"
    EXPECT_EQ(fs::path(list.path()).filename(), "sub");
    EXPECT_EQ(currentDirectory(), home);
    EXPECT_EQ(names(), (std::vector<std::string>{"..", "inner.clm"}));
    list.Activate(0);  // ".."
    EXPECT_EQ(list.path(), top);
    EXPECT_EQ(currentDirectory(), home);
    EXPECT_TRUE(failed.empty());
}

TEST_F(DirectoryListTest, ADirectoryThatCannotBeEnteredLeavesTheListAsItWas) {
    writeCalm(dir, "spec.clm");
    open(dir.path());
    const auto before = names();
    EXPECT_FALSE(list.ChangeDirectory("missing"));
    EXPECT_EQ(failed, std::vector<std::string>{"missing"});
    EXPECT_EQ(names(), before);
    EXPECT_EQ(currentDirectory(), home);
}

// A directory that can be entered but not read (execute permission only) counts as one that
// cannot be entered. The superuser reads everything, so under it the check runs as an ordinary
// user in a child process.
TEST_F(DirectoryListTest, ADirectoryThatCannotBeReadCountsAsNotEntered) {
    fs::create_directory(dir.path() / "locked");
    writeCalm(dir, "spec.clm");
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    fs::permissions(dir.file("spec.clm"), fs::perms::all);
    fs::permissions(dir.path() / "locked",
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    const auto check = [&]() -> bool {
        open(dir.path());
        const auto before = names();
        return !list.ChangeDirectory("locked") && failed == std::vector<std::string>{"locked"} &&
               names() == before && before.size() == 3;
    };
    EXPECT_EQ(test::runInChild(check, {.asOrdinaryUser = true}), test::ChildOutcome::Passed);
}

TEST_F(DirectoryListTest, TheListHoldsEveryEntryTheHeapBudgetTakes) {
    for (int i = 0; i < 600; ++i)
        writeCalm(dir, "s" + std::to_string(i) + ".clm");
    int shortOfMemory = 0;
    list.memoryShort = [&] { ++shortOfMemory; };
    open(dir.path());
    EXPECT_EQ(list.entryCount(), 601);
    EXPECT_TRUE(list.complete());
    EXPECT_EQ(shortOfMemory, 0);
    EXPECT_EQ(list.entry(600).name, "s99.clm");  // sorted: every entry was there to sort

    // A budget that takes the memory reserve and about a hundred entries (the list gives back
    // what it booked before it scans again): the scan stops there and says so.
    EXPECT_GT(heap.held(), 600u * sizeof(DirEntry));
    heap.setBudget(kMemoryReserve + 100 * 150);
    list.Rescan();
    EXPECT_FALSE(list.complete());
    EXPECT_EQ(shortOfMemory, 1);
    EXPECT_GT(list.entryCount(), 50);
    EXPECT_LT(list.entryCount(), 150);
    EXPECT_EQ(list.entry(0).name, "..");
    EXPECT_GE(heap.largestFreeBlock(), kMemoryReserve);
    heap.setBudget(HeapBudget::kDefaultBytes);
    list.Rescan();
    EXPECT_EQ(list.entryCount(), 601);
    EXPECT_EQ(shortOfMemory, 1);
}

// Names beyond ASCII show one replacement glyph per character in their row and are handed on by
// their real names.
TEST_F(DirectoryListTest, NamesBeyondAsciiShowOneGlyphPerCharacter) {
    writeCalm(dir, "\xC3\xBC.clm");                              // ü.clm
    writeCalm(dir, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.clm");  // three CJK characters
    fs::create_directory(dir.path() / "\xCE\xA9mega");           // Ωmega
    open(dir.path());
    const std::string g(1, kReplacementGlyph);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{".."s + std::string(10, ' ') + " [DIR]",
                                        g + "mega" + std::string(7, ' ') + " [DIR]",
                                        g + "        clm  CALM", g + g + g + "      clm  CALM"}));
    list.Activate(3);
    EXPECT_EQ(chosen,
              std::vector<std::string>{dir.file("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.clm")});
}

// A spectrum whose full path is longer than the file services take is listed all the same (it
// is recognised from inside its directory), and handed on whole; opening it is refused later.
// A directory of such a path is listed, and entering it fails as a change that is refused.
TEST_F(DirectoryListTest, EntriesWhosePathIsTooLongAreListed) {
    // A directory whose own path is just within the limit: every entry's path is over it.
    fs::path deep = dir.path();
    while (deep.string().size() < 200)
        deep /= std::string(40, 'd');
    deep /= std::string(kMaxPathLength - 1 - deep.string().size() - 1, 'e');
    ASSERT_EQ(deep.string().size(), kMaxPathLength - 1);
    fs::create_directories(deep);
    const std::string spectrum = std::string(60, 's') + ".clm";
    const std::string folder = std::string(60, 'f');
    ASSERT_GT((deep / spectrum).string().size(), kMaxPathLength);
    fs::create_directory(deep / folder);
    std::ofstream((deep / spectrum), std::ios::binary)
        .write(reinterpret_cast<const char*>(calmBytes().data()),
               static_cast<std::streamsize>(calmBytes().size()));
    open(deep);
    ASSERT_EQ(names(), (std::vector<std::string>{"..", folder, spectrum}));
    EXPECT_EQ(list.entry(2).formatCode, static_cast<std::uint8_t>(FileFormat::Calm));
    EXPECT_EQ(currentDirectory(), home);
    list.Activate(2);
    EXPECT_EQ(chosen, std::vector<std::string>{(deep / spectrum).string()});
    EXPECT_FALSE(list.ChangeDirectory(folder));
    EXPECT_EQ(failed, std::vector<std::string>{folder});
    EXPECT_EQ(currentDirectory(), home);
}

TEST_F(DirectoryListTest, AnEmptyListIgnoresActivation) {
    list.Create(dir.path().string(), "*.*", nullptr, nullptr, SortOrder::Name);
    EXPECT_EQ(list.entryCount(), 0);
    list.Activate(0);
    list.Activate(-5);
    EXPECT_EQ(list.entryCount(), 0);
}

TEST_F(DirectoryListTest, FullNamesJoinOnceAtTheRoot) {
    list.Create("/", "*.*", nullptr, nullptr, SortOrder::Name);
    EXPECT_EQ(list.fullName("spec.1r"), "/spec.1r");
    EXPECT_EQ(list.fullName("/abs/x"), "/abs/x");
    open(dir.path());
    EXPECT_EQ(list.fullName("spec.1r"), (dir.path() / "spec.1r").string());
}

TEST_F(DirectoryListTest, DrivesComeFirstAtAFileSystemRoot) {
    drives.floppies = 1;
    drives.firstMissing = 'E';  // C and D can be entered
    list.Create("/", "*.*", nullptr, nullptr, SortOrder::Name);
    list.Rescan();
    ASSERT_GE(list.entryCount(), 3);
    EXPECT_EQ(list.entry(0).displayText, "A          [DRIVE]");
    EXPECT_EQ(list.entry(1).name, "C");
    EXPECT_EQ(list.entry(2).name, "D");
    EXPECT_EQ(list.firstSortable(), 3);
    for (int i = 3; i < list.entryCount(); ++i)
        EXPECT_FALSE(list.entry(i).isDrive());

    // This host has no drive letters: no drive entries, even at the root.
    NoDrives none;
    none.firstMissing = 'C';
    DirectoryList plain(none, heap);
    plain.Create("/", "*.*", nullptr, nullptr, SortOrder::Name);
    plain.Rescan();
    EXPECT_EQ(plain.firstSortable(), 0);
    EXPECT_FALSE(plain.entryCount() > 0 && plain.entry(0).isDrive());
}

TEST_F(DirectoryListTest, NamesThatWouldLookAlikeAreToldApart) {
    // Cut to a column each of these read alike; the rows keep what tells them apart. A long
    // name alone is cut as before.
    for (const char* d : {"menthol-1h", "menthol-13c", "menthol-cosy"})
        fs::create_directory(dir.path() / d);
    writeCalm(dir, "sample_long_name_A.cal");
    writeCalm(dir, "sample_long_name_B.cal");
    writeCalm(dir, "averylongname.cal");
    writeWinnmrSet(dir, "menthol-wa.1r");
    writeWinnmrSet(dir, "menthol-win.1r");
    open(dir.path());
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "..           [DIR]", "mentho~c     [DIR]", "mentho~h     [DIR]",
                           "mentho~y     [DIR]", "averylo~ cal  CALM", "mentho~a ft  WINNMR",
                           "mentho~n ft  WINNMR", "sample~a cal  CALM", "sample~b cal  CALM"}));
}

TEST(ColumnName, AlikeNamesKeepADistinguishingTailOrAreNumbered) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> taken;
        std::vector<std::string> columns;
    };
    const Case cases[] = {
        {{"abcdefghij-x", "abcdefghij-y"}, {}, {"abcdef~x    ", "abcdef~y    "}},
        // The shortest tail would read like another row: a longer one.
        {{"abcdefghij-x", "abcdefghij-y"}, {"abcdef~x    "}, {"abcde~-x    ", "abcde~-y    "}},
        // Names alike but for their letter case, or beyond the 3 characters of an extension.
        {{"Averylongname.cal", "averylongname.cal"}, {}, {"averyl~1 cal", "averyl~2 cal"}},
        {{"x.abcd", "x.abce"}, {}, {"x~1      abc", "x~2      abc"}},
        {{"x.abcd", "x.abce"}, {"x~1      abc"}, {"x~2      abc", "x~3      abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        std::vector<std::string> got = distinctColumnNames(c.names, c.taken);
        for (std::string& g : got)
            g = lower(g);
        EXPECT_EQ(got, c.columns);
    }
}

TEST(ColumnName, PadsTheNameAndTakesThreeExtensionCharacters) {
    struct Case {
        const char* name;
        const char* column;
    };
    const Case cases[] = {
        {"sample.FT", "sample   FT "},        {"fid", "fid         "},     {"..", "..          "},
        {"averylongname.1r", "averylo~ 1r "}, {"a.jcamp", "a        jca"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnName(c.name), c.column) << c.name;
}

}  // namespace
}  // namespace qolmar
