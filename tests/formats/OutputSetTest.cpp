// What an OUTPUT name means for each target, and the files of the set written there: the rule
// the viewer's Export and the command line share.
#include "formats/OutputSet.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace qolmar {
namespace {

TEST(OutputSet, AnOutputNameMeansTheSameForEveryCaller) {
    struct Case {
        ExportTarget target;
        std::string output, name;
    };
    const Case cases[] = {
        {FileFormat::Calm, "/o/s.v2", "/o/s.v2"},
        {FileFormat::Pcnmr, "/o/s", "/o/s"},
        {ModernTarget::Jcamp, "/o/s.jdx", "/o/s.jdx"},
        // A base keeps a dot of its own; an extension of the set's files names the base.
        {FileFormat::Winnmr, "/o/s.v2", "/o/s.v2"},
        {FileFormat::WinnmrAscii, "/o/s.1R", "/o/s"},
        {FileFormat::Winnmr, "/o/s.aqs", "/o/s"},
        // A folder target names the folder itself, never its parent.
        {FileFormat::UxnmrAscii, "/o/ux-ascii", "/o/ux-ascii/"},
        {FileFormat::UxnmrBinary, "/o/ux/", "/o/ux/"},
        {ModernTarget::Topspin, "/o/10", "/o/10/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputName(c.target, c.output), c.name) << c.output;
}

TEST(OutputSet, TheFilesAreThoseTheWriterWrites) {
    test::TempDir dir;
    const std::string ux = dir.file("ux");
    EXPECT_EQ(outputFiles(FileFormat::UxnmrBinary, ux, true),
              (std::vector<std::string>{ux + "/acqu", ux + "/proc", ux + "/1r", ux + "/1i"}));
    // The status files the writer replaces as well where they are there.
    dir.write("ux/acqus", "##TITLE= x\n");
    dir.write("ux/procs", "##TITLE= x\n");
    EXPECT_EQ(outputFiles(FileFormat::UxnmrAscii, ux, false),
              (std::vector<std::string>{ux + "/acqu", ux + "/acqus", ux + "/proc", ux + "/fid"}));
    EXPECT_EQ(
        outputFiles(ModernTarget::Topspin, "/e/10", true),
        (std::vector<std::string>{"/e/10/acqus", "/e/10/acqu", "/e/10/pdata/1/procs",
                                  "/e/10/pdata/1/proc", "/e/10/pdata/1/1r", "/e/10/pdata/1/1i"}));
    EXPECT_EQ(outputFiles(FileFormat::Winnmr, "/o/s.fid", false),
              (std::vector<std::string>{"/o/s.aqs", "/o/s.fqs", "/o/s.fid"}));
    EXPECT_EQ(outputFiles(FileFormat::Disnmr, "/o/s.dis", true),
              (std::vector<std::string>{"/o/s.dis"}));
}

TEST(OutputSet, AProposalIsTheSpectrumsNameInTheTargetsNaming) {
    struct Case {
        ExportTarget target;
        std::string proposal;
    };
    const std::string name = spectrumName("/d/menthol/10/pdata/1/1r", FileFormat::UxnmrBinary);
    EXPECT_EQ(name, "menthol-10-1");
    const Case cases[] = {
        {FileFormat::Calm, "/b/menthol-10-1.cal"},    {FileFormat::Pcnmr, "/b/menthol-10-1.pcn"},
        {FileFormat::Disnmr, "/b/menthol-10-1.dis"},  {FileFormat::Winnmr, "/b/menthol-10-1"},
        {FileFormat::UxnmrAscii, "/b/menthol-10-1/"}, {ModernTarget::Jcamp, "/b/menthol-10-1.jdx"},
        {ModernTarget::Topspin, "/b/menthol-10-1/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedOutput(c.target, "/b/", name), c.proposal) << c.proposal;
}

}  // namespace
}  // namespace qolmar
