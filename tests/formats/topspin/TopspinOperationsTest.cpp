// The TopSpin experiment folder: every family converted into it reads back through the
// experiment layout with its size, axis and values; the files are those current software
// writes, with LF lines and the parameters readers rely on; 1i only where the input has an
// imaginary part; and a folder holding data the set would leave undescribed is refused.
#include "formats/topspin/TopspinOperations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "formats/ExportFixture.h"
#include "formats/FormatRegistry.h"
#include "formats/uxnmr/UxnmrFiles.h"
#include "support/FamilyFixtures.h"

namespace qolmar {
namespace {

namespace fs = std::filesystem;

constexpr ExportTarget kTopspin = ModernTarget::Topspin;

// b shows a's points (pairs count once) on a's axis within one point, with the same values
// within the 16-bit steps of the display samples; where a's data file ended early (a short
// decay), b holds zeros.
void expectSamePoints(const Spectrum& a, const Spectrum& b, const std::string& what) {
    // header.size counts stored words, so a pair format has half as many points as its size says:
    // 1000 words at two a point are 500 points. Both sides are divided by their own words per
    // point before they are compared.
    const int ka = a.wordsPerPoint(), kb = b.wordsPerPoint();
    const std::int64_t na = a.header.size / ka, nb = b.header.size / kb;
    ASSERT_EQ(nb, na) << what;
    ASSERT_GT(na, 1) << what;
    // The folder read back must hold every word its size promises, even where a's own file was
    // short.
    ASSERT_EQ(static_cast<std::int64_t>(b.storedSamples()), nb * kb) << what;
    const auto wa = a.windowInfo(), wb = b.windowInfo();
    // One axis step: na points span na - 1 intervals. The factor just above 1 keeps a shift of
    // exactly one step from failing through rounding.
    const double point = std::fabs(wa->leftHz - wa->rightHz) / double(na - 1) * 1.000001;
    EXPECT_NEAR(wb->leftHz, wa->leftHz, point) << what;
    EXPECT_NEAR(wb->rightHz, wa->rightHz, point) << what;
    // Only this many points of a have data behind them. The peaks are taken over these, and past
    // them the loop below expects zeros.
    const std::int64_t stored = std::min<std::int64_t>(na, a.storedSamples() / ka);
    // The step k visits the first word of each point, so the second word of a pair plays no part.
    // Starting at 1 keeps the divisions below defined when the samples are all zero.
    const auto peak = [stored](const Spectrum& s, int k) {
        int m = 1;
        for (std::int64_t i = 0; i < stored; ++i)
            m = std::max(m, std::abs(s.sample(static_cast<std::size_t>(i * k))));
        return m;
    };
    const int ma = peak(a, ka), mb = peak(b, kb);
    // Each side is scaled to its own peak, since the two may be held at different display scales.
    // The tolerance is three sample steps of the side with the smaller peak: with peaks of 20000
    // and 30000 it is 3 / 20000 = 0.00015.
    const double tolerance = 3.0 / std::min(ma, mb);
    // Differing points are counted and reported once, so that a wrong conversion gives one message
    // and not one for each point.
    int off = 0;
    for (std::int64_t i = 0; i < nb; ++i) {
        const double x = i < stored ? a.sample(static_cast<std::size_t>(i * ka)) / double(ma) : 0.0;
        const double y = b.sample(static_cast<std::size_t>(i * kb)) / double(mb);
        off += std::fabs(x - y) > tolerance ? 1 : 0;
    }
    EXPECT_EQ(off, 0) << what << ": points that differ";
}

class TopspinOperationsTest : public test::ExportTest {
  protected:
    // Converts the spectrum at input into the folder out (made here) and loads it back as an
    // experiment directory is loaded.
    std::unique_ptr<test::Loaded> viaTopspin(const test::Loaded& in, const std::string& out) {
        // The export is given a folder that exists already, and the slash added to its name below
        // marks the target as a folder.
        fs::create_directories(dir.path() / out);
        const ExportResult r = exportTo(*in.spectrum, dir.file(out) + "/", kTopspin);
        EXPECT_EQ(r.status, ExportStatus::Success) << out;
        auto back = test::loadSpectrum(heap, experimentDataFile(dir.file(out)));
        // The checks here are EXPECT and not ASSERT because a gtest ASSERT cannot be used in a
        // function that returns a value. After a failure the caller still goes on with whatever
        // was loaded.
        EXPECT_EQ(back->status, ReadStatus::Success) << out;
        EXPECT_EQ(back->format, FileFormat::UxnmrAscii) << out;
        return back;
    }
};

// Each input is converted and loaded again, then compared with what was loaded from the input
// itself, so the reference is the reader's view and not the numbers given to the fixture.
TEST_F(TopspinOperationsTest, EveryFamilyReadsBackThroughTheExperimentLayout) {
    struct Case {
        const char* name;
        std::function<std::string()> write;  // the input's data file
    };
    // A single line of height 20000 at point 200, which fits 16 bits. It falls to half at a
    // distance of 5: point 205 gives 20000 / (1 + 25 / 25) = 10000. Being off centre, it would
    // show up an axis or data written in reverse.
    std::vector<std::int16_t> calm(600);
    for (int i = 0; i < 600; ++i)
        calm[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(20000.0 / (1.0 + (i - 200.0) * (i - 200.0) / 25.0));
    const auto set = [this](const char* sub, FileFormat f, bool processed) {
        return test::writeSpectrumSet(dir, sub,
                                      {.format = f, .processed = processed, .points = 700});
    };
    // The inputs are functions, so each one is written only when its turn comes in the loop. They
    // refer to set and calm above, which must outlive them.
    const Case cases[] = {
        {"uxnmr-ascii", [&] { return set("ua", FileFormat::UxnmrAscii, true); }},
        {"uxnmr-ascii fid", [&] { return set("uaf", FileFormat::UxnmrAscii, false); }},
        {"uxnmr-binary", [&] { return set("ub", FileFormat::UxnmrBinary, true); }},
        {"winnmr", [&] { return set("w", FileFormat::Winnmr, true); }},
        {"winnmr fid", [&] { return set("wf", FileFormat::Winnmr, false); }},
        {"winnmr-ascii", [&] { return set("wa", FileFormat::WinnmrAscii, true); }},
        {"calm",
         [&] {
             // 600 points have 599 steps between them, so the step is 5000 / 599 Hz and the width
             // reaches from the first point to the last.
             dir.write("spec.clm", test::calmFile({.size = 600,
                                                   .specFreq = 400.0,
                                                   .widthHz = 5000.0,
                                                   .offsetHz = -1000.0,
                                                   .hzPerPoint = 5000.0 / 599.0},
                                                  calm));
             return dir.file("spec.clm");
         }},
    };
    for (const Case& c : cases) {
        const auto in = load(c.write());
        ASSERT_EQ(in->status, ReadStatus::Success) << c.name;
        // Each case gets its own output folder. In a shared one, the 1r of a processed case would
        // make the export of a later decay be refused.
        const auto back = viaTopspin(*in, std::string("out-") + c.name);
        // Whether the input is a decay or a spectrum must survive the trip, as it decides between
        // a fid and the files under pdata/1.
        EXPECT_EQ(back->spectrum->header.ftDone, in->spectrum->header.ftDone) << c.name;
        expectSamePoints(*in->spectrum, *back->spectrum, c.name);
    }
}

TEST_F(TopspinOperationsTest, PcnmrAndDisnmrInputsReadBackToo) {
    // GTEST_SKIP leaves the test at once, so both formats must be registered before either is
    // tried.
    if (formatOperations(FileFormat::Pcnmr) == nullptr ||
        formatOperations(FileFormat::Disnmr) == nullptr)
        GTEST_SKIP() << "the converter has no PCNMR or DISNMR input operations yet";
    // 500 points as real and imaginary values in turn, 1000 words in all, which is the size both
    // files below state. The real part peaks at 4000000 at point 150; the imaginary part repeats 0
    // to 6000 in steps of 1000, so a mix-up of the two would be seen in the comparison.
    std::vector<std::int32_t> pairs;
    for (int i = 0; i < 500; ++i) {
        pairs.push_back(static_cast<std::int32_t>(4e6 / (1.0 + (i - 150.0) * (i - 150.0) / 16.0)));
        pairs.push_back(static_cast<std::int32_t>(1000 * (i % 7)));
    }
    dir.write("spec.pc",
              test::pcnmrBytes(
                  {.keys = {test::pcnmrInt("SI L", 1000), test::pcnmrInt("DSTL", 16),
                            test::pcnmrFloat("SW R", 5000.0f), test::pcnmrFloat("SF R", 400.0f)},
                   .samples = pairs}));
    dir.write(
        "spec.dis",
        test::disnmrFile({.size = 1000, .td = 1000, .widthHz = 5000.0, .specFreq = 400.0}, pairs));
    for (const char* name : {"spec.pc", "spec.dis"}) {
        const auto in = load(dir.file(name));
        const auto back = viaTopspin(*in, std::string("out-") + name);
        expectSamePoints(*in->spectrum, *back->spectrum, name);
        // Their pairs are a real and an imaginary value.
        EXPECT_TRUE(fs::exists(dir.path() / ("out-" + std::string(name)) / "pdata/1/1i")) << name;
    }
}

TEST_F(TopspinOperationsTest, AWindowIsAnExperimentOfItsOwn) {
    const auto in = load(test::writeSpectrumSet(dir, "in", {.points = 1000}));
    Spectrum& s = *in->spectrum;
    // Both ends belong to the window: 200 to 449 is 449 - 200 + 1 = 250 points, the size expected
    // below.
    s.firstShown = 200;
    s.lastShown = 449;
    // Taken after the window is set, so these are the edges of the part shown and not of the whole
    // spectrum. The exported part must have them as its own axis, within one point.
    const auto w = s.windowInfo();
    const auto back = viaTopspin(*in, "window");
    EXPECT_EQ(back->spectrum->header.size, 250);
    const auto b = back->spectrum->windowInfo();
    EXPECT_NEAR(b->leftHz, w->leftHz, s.header.hzPerPoint);
    EXPECT_NEAR(b->rightHz, w->rightHz, s.header.hzPerPoint);
}

TEST_F(TopspinOperationsTest, TheFilesAreThoseCurrentSoftwareWrites) {
    // The path is kept because the data files written are compared byte for byte with the input's
    // at the end. The 800 acquired points differ from the 400 processed ones, so TD and SI cannot
    // be mistaken for each other.
    const std::string input = test::writeSpectrumSet(dir, "p", {.points = 400, .td = 800});
    const auto processed = load(input);
    const auto decay = load(test::writeSpectrumSet(dir, "d", {.processed = false, .points = 800}));
    fs::create_directories(dir.path() / "sp");
    fs::create_directories(dir.path() / "sd");
    const ExportResult p = exportTo(*processed->spectrum, dir.file("sp/"), kTopspin);
    const ExportResult d = exportTo(*decay->spectrum, dir.file("sd/"), kTopspin);
    ASSERT_EQ(p.status, ExportStatus::Success);
    ASSERT_EQ(d.status, ExportStatus::Success);
    const std::string sp = dir.file("sp/"), sd = dir.file("sd/");
    // The vectors are compared in order: the acquisition files come first, then the processing
    // files, then the data. A decay gets nothing under pdata.
    EXPECT_EQ(p.written, (std::vector<std::string>{sp + "acqus", sp + "acqu", sp + "pdata/1/procs",
                                                   sp + "pdata/1/proc", sp + "pdata/1/1r",
                                                   sp + "pdata/1/1i"}));
    EXPECT_EQ(d.written, (std::vector<std::string>{sd + "acqus", sd + "acqu", sd + "fid"}));
    // The status file and the edited file beside it hold the same bytes, so a reader finds the
    // same parameters whichever of the two it opens.
    EXPECT_EQ(test::readAll(sp + "acqus"), test::readAll(sp + "acqu"));
    EXPECT_EQ(test::readAll(sp + "pdata/1/procs"), test::readAll(sp + "pdata/1/proc"));

    const std::string acqus = test::text(sp + "acqus"), procs = test::text(sp + "pdata/1/procs");
    for (const std::string& t : {acqus, procs, test::text(sd + "acqus")}) {
        // A backward search from position 0 can match only at the very start of the text.
        EXPECT_EQ(t.rfind("##TITLE= ", 0), 0u);
        EXPECT_EQ(t.find('\r'), std::string::npos);
        // The last line must be the END line. Starting at size - 2 passes over the final newline,
        // so the newline found is the one before the last line. In "a\n##END=\n", of 9 characters,
        // it is at 1, and both sides give 2.
        EXPECT_EQ(t.rfind("##END=", t.size() - 2), t.rfind('\n', t.size() - 2) + 1);
    }
    // The input's lines where it has them (its frequency, its width, its sizes), what the data
    // files are, and neutral values for what the input does not say; never no nucleus.
    for (const char* line :
         {"##$SFO1= ", "##$BF1= 400.000000\n", "##$O1= 0.000000\n",
          "##$SW_h= ", "##$SW= ", "##$TD= 800\n", "##$BYTORDA= 0\n", "##$DTYPA= 0\n",
          "##$NUC1= <1H>\n", "##$NUCLEUS= <1H>\n", "##$PULPROG= <>\n", "##$DATE= 0\n",
          "##$AQ_mod= 3\n", "##$TE= ", "##$SOLVENT= <>\n", "##$NC= "})
        EXPECT_NE(acqus.find(line), std::string::npos) << line;
    // In this list and the one above, an entry ending in a newline fixes the whole value, so a
    // size of 4000 would not pass for 400. An entry ending in a blank asks only that the label is
    // there with some text position after it.
    for (const char* line :
         {"##$SF= 400.000000\n", "##$SW_p= ", "##$OFFSET= ", "##$SI= 400\n", "##$FTSIZE= 400\n",
          "##$BYTORDP= 0\n", "##$DTYPP= 0\n", "##$NC_proc= 0\n", "##$PHC0= 0.000000\n",
          "##$PHC1= 0.000000\n", "##$AXNUC= <1H>\n", "##$STSR= 0\n", "##$TDeff= 0\n"})
        EXPECT_NE(procs.find(line), std::string::npos) << line;
    // The data files are the input's 32-bit integers as they are.
    const std::string in = fs::path(input).parent_path().string() + "/";
    // Equal bytes agree with the zero byte order, type and NC_proc codes checked above: no value
    // is swapped, converted or scaled.
    EXPECT_EQ(test::readAll(sp + "pdata/1/1r"), test::readAll(in + "1r"));
    EXPECT_EQ(test::readAll(sp + "pdata/1/1i"), test::readAll(in + "1i"));
}

TEST_F(TopspinOperationsTest, TheNucleusAndTheTransmitterComeFromTheInput) {
    const std::string data = test::writeSpectrumSet(dir, "in", {.points = 300});
    // A spectrometer's acquisition text names the nucleus and the transmitter offset.
    std::string text = test::text(dir.file("in/acqus"));
    // The lines go in ahead of the width line, which must exist: inserting at npos would throw.
    // The change has to come before the load, so that both reading and export see it.
    text.insert(text.find("##$SW_h"), "##$NUC1= <13C>\r\n##$O1= 5000.0\r\n");
    dir.write("in/acqus", text);
    const auto in = load(data);
    fs::create_directories(dir.path() / "out");
    ASSERT_EQ(exportTo(*in->spectrum, dir.file("out/"), kTopspin).status, ExportStatus::Success);
    const std::string acqus = test::text(dir.file("out/acqus"));
    EXPECT_NE(acqus.find("##$NUC1= <13C>\n"), std::string::npos);
    // The offset keeps the input's single decimal, where an input without one gets 0.000000.
    EXPECT_NE(acqus.find("##$O1= 5000.0\n"), std::string::npos);
    // The axis is at the basic frequency; the transmitter is the input's.
    EXPECT_NE(acqus.find("##$BF1= 400.000000\n"), std::string::npos);
    EXPECT_NE(acqus.find("##$SFO1= 400\n"), std::string::npos);
    // Only acqus was given a nucleus, so the one in procs has been carried over from the
    // acquisition parameters.
    EXPECT_NE(test::text(dir.file("out/pdata/1/procs")).find("##$AXNUC= <13C>\n"),
              std::string::npos);
}

// A spectrometer's parameters the rows know nothing of, or would write otherwise, are kept:
// the digital filter of a decay (a reader shifts the FID by GRPDLY), its scaling NC, the
// solvent, the pulse program, the date and the temperature; and of a processed spectrum the
// window function, TDeff, the plot strip and NC_proc.
TEST_F(TopspinOperationsTest, EveryParameterOfASpectrometersFilesIsKept) {
    // Several values differ from the neutral ones an export fills in, such as the pulse program,
    // the date and the solvent, and BF1 is not the set's round 400. A parameter replaced by a
    // default would therefore be noticed.
    const std::string acquisition =
        "##$DECIM= 2218.66666666667\r\n##$DSPFVS= 23\r\n##$GRPDLY= 67.9862518310547\r\n"
        "##$DIGMOD= 1\r\n##$NC= -2\r\n##$SOLVENT= <CDCl3>\r\n##$PULPROG= <zg30>\r\n"
        "##$DATE= 1508406600\r\n##$TE= 298.1\r\n##$BF1= 399.99\r\n";
    const std::string processing =
        "##$WDW= 1\r\n##$TDeff= 0\r\n##$STSI= 300\r\n##$STSR= 0\r\n##$NC_proc= -3\r\n";
    for (const bool processed : {false, true}) {
        const std::string sub = processed ? "p" : "d";
        const std::string data =
            test::writeSpectrumSet(dir, sub, {.processed = processed, .points = 300, .td = 300});
        std::string text = test::text(dir.file(sub + "/acqus"));
        // Put before the first parameter of the file, the block precedes whatever the fixture
        // wrote itself.
        text.insert(text.find("##$"), acquisition);
        dir.write(sub + "/acqus", text);
        if (processed) {
            text = test::text(dir.file(sub + "/procs"));
            text.insert(text.find("##$"), processing);
            dir.write(sub + "/procs", text);
        }
        const auto in = load(data);
        fs::create_directories(dir.path() / (sub + "out"));
        ASSERT_EQ(exportTo(*in->spectrum, dir.file(sub + "out/"), kTopspin).status,
                  ExportStatus::Success);
        // Only the line ends may change. The block is searched for as one string, so its lines
        // must also stay in order, with nothing between them and each number with all its digits.
        std::string expected = acquisition;
        std::erase(expected, '\r');
        EXPECT_NE(test::text(dir.file(sub + "out/acqus")).find(expected), std::string::npos)
            << test::text(dir.file(sub + "out/acqus"));
        if (processed) {
            expected = processing;
            std::erase(expected, '\r');
            EXPECT_NE(test::text(dir.file(sub + "out/pdata/1/procs")).find(expected),
                      std::string::npos)
                << test::text(dir.file(sub + "out/pdata/1/procs"));
            // The input's 32-bit integers are written as they are.
            EXPECT_EQ(test::readAll(dir.file(sub + "out/pdata/1/1r")),
                      test::readAll(dir.file(sub + "/1r")));
        } else {
            // The decay is copied without a shift or scaling, so the GRPDLY and NC kept in acqus
            // still describe it.
            EXPECT_EQ(test::readAll(dir.file(sub + "out/fid")),
                      test::readAll(dir.file(sub + "/fid")));
        }
    }
}

TEST_F(TopspinOperationsTest, AnImaginaryPartIsWrittenOnlyWhereTheInputHasOne) {
    struct Case {
        const char* name;
        std::string data;
        bool imaginary;
    };
    // 64 points at 10 Hz a step span 63 x 10 = 630 Hz.
    dir.write("c.clm", test::calmFile({.size = 64, .widthHz = 630.0, .hzPerPoint = 10.0},
                                      std::vector<std::int16_t>(64, 100)));
    const Case cases[] = {
        {"with 1i", test::writeSpectrumSet(dir, "a", {.points = 64}), true},
        {"without 1i", test::writeSpectrumSet(dir, "b", {.points = 64, .imaginary = false}), false},
        {"calm", dir.file("c.clm"), false},
    };
    for (const Case& c : cases) {
        const auto in = load(c.data);
        const std::string out = std::string("out-") + c.name;
        viaTopspin(*in, out);
        // Comparing with the flag tests both directions: a 1i that is lost, and one made up for an
        // input that has none.
        EXPECT_EQ(fs::exists(dir.path() / out / "pdata/1/1i"), c.imaginary) << c.name;
    }
}

// Each case puts one file in the folder that the set about to be written would not replace. Left
// there, it would stand beside parameters that describe other data, so the export must stop before
// it writes.
TEST_F(TopspinOperationsTest, AFolderWithDataTheSetWouldLeaveIsRefused) {
    const auto processed = load(test::writeSpectrumSet(dir, "p", {.points = 64}));
    const auto plain = load(test::writeSpectrumSet(dir, "q", {.points = 64, .imaginary = false}));
    const auto decay = load(test::writeSpectrumSet(dir, "d", {.processed = false, .points = 64}));
    struct Case {
        const test::Loaded* input;
        const char* present;
    };
    // A processed set writes no fid, one without an imaginary part writes no 1i, and a decay
    // writes nothing under pdata. In the last case a processing file alone is enough for a
    // refusal.
    const Case cases[] = {
        {processed.get(), "fid"},
        {plain.get(), "pdata/1/1i"},
        {decay.get(), "pdata/1/1r"},
        {decay.get(), "pdata/1/proc"},
    };
    for (const Case& c : cases) {
        const fs::path out = dir.path() / "out";
        // All cases use the same folder, so what the one before left must go first, or it could
        // cause the refusal itself.
        fs::remove_all(out);
        fs::create_directories((out / c.present).parent_path());
        dir.write(std::string("out/") + c.present, "old");
        const ExportResult r = exportTo(*c.input->spectrum, out.string() + "/", kTopspin);
        EXPECT_EQ(r.status, ExportStatus::OtherDataInOutput) << c.present;
        std::vector<std::string> left;
        for (const auto& e : fs::recursive_directory_iterator(out))
            left.push_back(fs::relative(e.path(), out).string());
        std::sort(left.begin(), left.end());
        std::vector<std::string> only;
        // The old file and the folders above it are all that may be there. For pdata/1/1i this
        // gives pdata/1/1i, pdata/1 and pdata, and ends at the empty path. Both lists are sorted
        // because a directory is walked in no fixed order.
        for (fs::path p = c.present; !p.empty(); p = p.parent_path())
            only.push_back(p.string());
        std::sort(only.begin(), only.end());
        EXPECT_EQ(left, only) << c.present;
    }
}

TEST_F(TopspinOperationsTest, AFailedRunRemovesTheFoldersItMade) {
    const auto in = load(test::writeSpectrumSet(dir, "p", {.points = 64}));
    // acqus cannot be written: a folder stands there.
    fs::create_directories(dir.path() / "out" / "acqus" / "x");
    const ExportResult r = exportTo(*in->spectrum, dir.file("out/"), kTopspin);
    EXPECT_NE(r.status, ExportStatus::Success);
    // The test made only out/acqus/x, so a pdata or an acqu found here could come only from the
    // failed run.
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "pdata"));
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "acqu"));
}

}  // namespace
}  // namespace qolmar
