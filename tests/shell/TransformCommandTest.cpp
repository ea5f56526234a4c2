// The viewer's T key: a loaded decay becomes its spectrum on the ppm axis and T brings the
// decay back; on a processed spectrum it only warns. The processed set lives in a temporary
// folder for as long as it is shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "ViewSession.h"
#include "formats/SpectrumExport.h"
#include "processing/SyntheticDecay.h"
#include "shell/Messages.h"
#include "support/ScopedVariable.h"
#include "support/UxnmrFixture.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

class TransformCommand : public test::ViewSession {
  protected:
    test::TempDir temporary;
    test::ScopedVariable tmpdir{"TMPDIR", temporary.path().string()};
};

TEST_F(TransformCommand, TurnsADecayIntoItsSpectrumAndBack) {
    // A line 100 Hz above the transmitter of a 2000 Hz window at 400 MHz, transmitter at 4 ppm.
    const auto decay = test::decayWords({{100.0, 4.0, 0.0, 1e6}},
                                        AcquisitionMode::DigitalQuadrature, 2000.0, 1024);
    std::vector<std::int32_t> ints(decay.begin(), decay.end());
    dir.write("exp/acqus",
              "##TITLE= a\n##$SW_h= 2000\n##$TD= 2048\n##$SFO1= 400.0016\n"
              "##$O1= 1600\n##$BF1= 400\n##$AQ_mod= 3\n##END=\n");
    dir.write("exp/fid", test::int32Bytes(ints));
    start({"exp"});
    ASSERT_TRUE(spectrum().loaded);
    app->settings().axisUnit = kAxisHz;
    ASSERT_EQ(spectrum().header.ftDone, 0);
    const std::string fid = spectrum().fileName;

    key('t');
    ASSERT_EQ(spectrum().header.ftDone, 1) << app->messages().lastItem();
    EXPECT_EQ(app->settings().axisUnit, kAxisPpm);
    EXPECT_EQ(spectrum().header.size, 1024);
    EXPECT_FALSE(fs::is_empty(temporary.path()));
    // Its tallest point: at 4.25 ppm, 4 + 100 / 400.
    std::size_t top = 0;
    for (std::size_t k = 0; k < spectrum().storedSamples(); ++k) {
        if (spectrum().sample(k) > spectrum().sample(top))
            top = k;
    }
    const double hz =
        (spectrum().header.size - static_cast<double>(top) - 1) * spectrum().header.hzPerPoint +
        spectrum().header.offsetHz;
    EXPECT_NEAR(hz / spectrum().header.specFreq, 4.25, 0.01);

    // Export writes what is shown: the processed spectrum, read again at full precision.
    const std::string exported = (dir.path() / "processed.pcn").string();
    const ExportResult written =
        ExportSpectrum(app->converter(), spectrum(), exported, FileFormat::Pcnmr, false);
    EXPECT_EQ(written.status, ExportStatus::Success);

    key('T');
    EXPECT_EQ(spectrum().header.ftDone, 0);
    EXPECT_EQ(spectrum().fileName, fid);
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "the processed set goes with it";

    ASSERT_TRUE(app->LoadSpectrum(exported, FileFormat::Pcnmr));
    EXPECT_EQ(spectrum().header.ftDone, 1);
    std::size_t exportedTop = 0;
    for (std::size_t k = 0; k < spectrum().storedSamples(); k += spectrum().wordsPerPoint()) {
        if (spectrum().sample(k) > spectrum().sample(exportedTop))
            exportedTop = k;
    }
    EXPECT_EQ(exportedTop / spectrum().wordsPerPoint(), top);
}

TEST_F(TransformCommand, WarnsOnAProcessedSpectrum) {
    startWith();
    key('t');
    EXPECT_EQ(app->messages().lastItem(), kNotADecayItem);
    EXPECT_EQ(spectrum().header.ftDone, 1);
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
}  // namespace qolmar
