/*
 * Checks how JCAMP-DX text becomes values, an axis, warnings and error messages, using small files
 * built in memory and written to a temporary directory. The tests take two routes. Those that need
 * full-precision numbers call readJcampFile and look at a JcampContent, mostly through values(),
 * while those that need the axis, the 16-bit samples or the status call readSpectrum into the
 * fixture's spectrum s. Most texts come from jcampText, whose fixed run of labels also fixes the
 * line numbers that the expected messages quote. Since s is reused from case to case, each load
 * has to replace what the one before it left.
 */
#include "formats/jcamp/JcampReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/DetectFormat.h"
#include "formats/FormatRegistry.h"
#include "formats/Readers.h"
#include "formats/jcamp/JcampFile.h"
#include "load/FloatData.h"
#include "support/ReaderFixture.h"

namespace qolmar {
namespace {

// A one-block file: the labels, then the data section as given. first and last are FIRSTX and
// LASTX in Hz.
std::string jcampText(const std::string& data, double first = 10.0, double last = 1.0,
                      const std::string& extra = "") {
    return "##TITLE= test spectrum\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n"
           "##.OBSERVE FREQUENCY= 400.0\n##XUNITS= HZ\n##YUNITS= ARBITRARY UNITS\n##FIRSTX= " +
           std::to_string(first) + "\n##LASTX= " + std::to_string(last) +
           "\n##XFACTOR= 1\n##YFACTOR= 1\n" + extra + data + "##END=\n";
}

// text with each LF replaced by end.
std::string withLineEnds(const std::string& text, const std::string& end) {
    std::string out;
    for (const char c : text)
        out += c == '\n' ? end : std::string(1, c);
    return out;
}

class JcampReaderTest : public test::ReaderFixture {
  protected:
    // Reads text at full precision; the real values times their factor.
    std::vector<double> values(const std::string& text, JcampProblem& problem,
                               std::vector<std::string>* warnings = nullptr) {
        // Every call overwrites the same file, so a test can run many texts in turn but cannot go
        // back to an earlier one.
        const std::string path = dir.write("s.jdx", text);
        JcampContent c(heap);
        // The result replaces whatever problem held, so callers may pass the same variable again.
        // Values are still collected after a failure; a caller has to look at problem to know
        // whether they count.
        problem = readJcampFile(path, c);
        std::vector<double> out;
        for (std::size_t i = 0; i < c.real.size(); ++i)
            out.push_back(c.realValue(i));
        // The content is local to this call, so the warnings are copied out before it goes.
        if (warnings != nullptr)
            *warnings = c.warnings;
        return out;
    }
};

// The X axis runs down from 10 to 1 in all of these cases, so the points are expected in the order
// in which they are written.
TEST_F(JcampReaderTest, DecodesEveryDataForm) {
    struct Case {
        const char* what;
        std::string data;
        std::vector<double> expected;
    };
    const std::string xy = "##XYDATA=(X++(Y..Y))\n";
    // The first number of each XYDATA line is its abscissa and gives no point. In SQZ a letter
    // holds the sign and first digit: A is 1, c is -3, @ is 0 and D5 is 45. In DIF, J is +1, j is
    // -1 and % is 0, each added to the value before. In DUP, S, T and U are totals of 1, 2 and 3
    // that include the item repeated: "AT J U" gives 1 1, then three steps of +1 to 2 3 4, and the
    // D that opens the next line only confirms the 4.
    const Case cases[] = {
        {"AFFN",
         xy + "10 1 2 3\n7 4, 5,6\n4 -7 8.5E+01 9 10 1.25e-01\n",
         {1, 2, 3, 4, 5, 6, -7, 85, 9, 10, 0.125}},
        {"PAC", xy + "10+1+2-3\n7+4+5-6\n", {1, 2, -3, 4, 5, -6}},
        {"SQZ", xy + "10 A B c\n7 @D5i\n", {1, 2, -3, 0, 45, -9}},
        // The second line's first value repeats the last of the first: a check, not a point.
        {"DIF with the check", xy + "10 AJJ\n8 CJj\n6 C\n", {1, 2, 3, 4, 3}},
        {"DUP of a value and of a difference", xy + "10 AT J U\n4 D\n", {1, 1, 2, 3, 4}},
        {"DUP counts of several digits", xy + "10 @S2\n", std::vector<double>(12, 0.0)},
        {"forms mixed on one line", xy + "10 1 +2 C% J T 1.5\n", {1, 2, 3, 3, 4, 5, 1.5}},
        {"XYPOINTS", "##XYPOINTS=(XY..XY)\n10, 1; 9, 2\n8,3 7,-4.5\n", {1, 2, 3, -4.5}},
        {"a PEAK TABLE before the data is passed over",
         "##PEAK TABLE=(XY..XY)\n5, 100\n##XYDATA=(X++(Y..Y))\n10 1 2\n",
         {1, 2}},
        {"comments and blank lines", xy + "$$ a comment line\n\n10 1 2 $$ two values\n", {1, 2}},
        // Beyond 18 digits, or with a point, a number is read as written, rounded once.
        {"long and decimal numbers",
         xy + "10 A.5 j.25 B23456789012345678 a2345678901234567 1234567890123456789012\n",
         {1.5, 0.25, 223456789012345678.0, -12345678901234567.0, 1234567890123456789012.0}},
    };
    for (const Case& c : cases) {
        JcampProblem problem;
        EXPECT_EQ(values(jcampText(c.data), problem), c.expected) << c.what;
        EXPECT_FALSE(problem) << c.what << ": " << problem.message;
    }
}

// Each text differs from the plain one in form only, so all of them must load as the same three
// points.
TEST_F(JcampReaderTest, TakesFilesAsTheyCome) {
    const std::string data = "##XYDATA=(X++(Y..Y))\n10 1 2 3\n";
    std::string latin1 = jcampText(data);
    // The first "test" is the one in the title, and the four bytes put in its place end in 0xE9,
    // which is not valid UTF-8 before a line end. The title must not stop the load.
    latin1.replace(latin1.find("test"), 4, "caf\xE9");
    std::string noEnd = jcampText(data);
    noEnd.erase(noEnd.find("##END="));
    std::string labelsSpelled = jcampText(data);
    // The 20 characters replaced are the whole label name. The new spelling differs in case and
    // has an underscore for the space, and the frequency must still be found, as the check for
    // 400.0 below shows.
    labelsSpelled.replace(labelsSpelled.find("##.OBSERVE FREQUENCY"), 20, "##.observe_Frequency");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"CRLF", withLineEnds(jcampText(data), "\r\n")},
        {"CR", withLineEnds(jcampText(data), "\r")},
        {"tabs", withLineEnds(jcampText(data), "\n")},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF" + jcampText("##XYDATA=(X++(Y..Y))\n10\t1\t2\t3\n")},
        {"Latin-1 title", latin1},
        {"no ##END=", noEnd},
        {"the last line without its line end",
         jcampText("").substr(0, jcampText("").find("##END=")) + "##XYDATA=(X++(Y..Y))\n10 AJJ"},
        {"labels in another spelling", labelsSpelled},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("s.jdx", c.text);
        LoadReport report;
        ASSERT_EQ(readSpectrum(s, path, FileFormat::Jcamp, &report), ReadStatus::Success)
            << c.what << ": " << describe(report.problem);
        EXPECT_EQ(s.sourceFormat, FileFormat::Jcamp) << c.what;
        EXPECT_EQ(s.header.size, 3) << c.what;
        EXPECT_DOUBLE_EQ(s.header.specFreq, 400.0) << c.what;
        // The offset is the abscissa of the last point, LASTX = 1, and the width is the distance
        // from the first point to the last, 10 - 1 = 9, not three times the point spacing.
        EXPECT_DOUBLE_EQ(s.header.offsetHz, 1.0) << c.what;
        EXPECT_DOUBLE_EQ(s.header.widthHz, 9.0) << c.what;
    }
}

// The file is read in chunks of 32 KiB: lines of many lengths end at every place in them, one
// line is longer than a chunk, and a CRLF is cut between two reads; the values and the line a
// message names are those of the file.
TEST_F(JcampReaderTest, LinesEndAnywhereInTheChunksTheFileIsReadIn) {
    constexpr std::size_t kChunk = 32768;
    std::string data;
    std::vector<double> expected;
    // Line n holds n values and takes 2n + 3 bytes with an LF, so the 300 lines make 91200 bytes,
    // close to three chunks, and their ends fall at ever different offsets.
    for (int n = 1; n <= 300; ++n) {
        data += "10";
        for (int k = 0; k < n; ++k) {
            data += " " + std::to_string(k % 10);
            expected.push_back(k % 10);
        }
        data += "\n";
    }
    // After the abscissa come 40000 blanks, and the loop turns every second one into a 7, counting
    // back from the end. The first blank stays as the separator, which leaves 20000 values on a
    // line of 40002 bytes.
    data += "10" + std::string(20000 * 2, ' ');
    for (std::size_t k = 0; k < 20000; ++k) {
        data[data.size() - 2 * k - 1] = '7';
        expected.push_back(7);
    }
    data += "\n";
    const std::string head = "##XYDATA=(X++(Y..Y))\n$$";
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        // A comment padded so that a CR is the last byte of the first chunk.
        std::string text = withLineEnds(jcampText(head + "\n" + data), end);
        const std::size_t padAt = text.find("$$") + 2;
        if (end == "\r\n") {
            // This finds the last CR at or before index 32767, and the dashes push it to exactly
            // that index: a CR at 32700 takes 67 of them. Its LF then becomes the first byte of
            // the next chunk. The dashes must go in ahead of that CR, or it would not move, hence
            // the assertion. They sit inside the comment, so neither values nor line numbers
            // change.
            const std::size_t cr = text.rfind('\r', kChunk - 1);
            ASSERT_GT(cr, padAt);
            text.insert(padAt, kChunk - 1 - cr, '-');
            ASSERT_EQ(text.substr(kChunk - 1, 2), "\r\n");
        }
        JcampProblem problem;
        EXPECT_EQ(values(text, problem), expected) << "line end " << end.size();
        EXPECT_FALSE(problem) << problem.message;

        // Counting the last character of the line end counts a CRLF once, and a lone CR as well.
        const std::size_t lines = static_cast<std::size_t>(
            std::count(text.begin(), text.end(), end.back()));  // ##END= is the last
        // The bad line takes the place of ##END= and with it the line number just counted. A
        // reader that counted a CRLF split between two chunks twice, or lost an end at a chunk
        // border, would name another line.
        text.insert(text.rfind("##END="), "10 1 ~" + end);
        values(text, problem);
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the line number.
        EXPECT_EQ(problem.message.rfind("line " + std::to_string(lines) + ": the character", 0), 0u)
            << "line end " << end.size() << ": " << problem.message;
    }
}

TEST_F(JcampReaderTest, TheAxisIsTheOneTheFileStates) {
    JcampProblem problem;
    // X ascending: the points are turned round so that the spectrum runs from high to low.
    EXPECT_EQ(values(jcampText("##XYDATA=(X++(Y..Y))\n1 1 2 3\n", 1.0, 10.0), problem),
              (std::vector<double>{3, 2, 1}));
    const std::string ppm =
        "##TITLE= p\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n##.OBSERVE FREQUENCY= 400\n"
        "##XUNITS= PPM\n##FIRSTX= 10\n##LASTX= 0\n##YFACTOR= 2\n##XYDATA=(X++(Y..Y))\n10 1 2 3\n";
    // The axis in ppm is turned into Hz with the observe frequency: 10 ppm x 400 MHz = 4000 Hz,
    // down to 0.
    ASSERT_EQ(readSpectrum(s, dir.write("p.dx", ppm), FileFormat::Jcamp), ReadStatus::Success);
    EXPECT_DOUBLE_EQ(s.header.offsetHz, 0.0);
    EXPECT_DOUBLE_EQ(s.header.widthHz, 4000.0);
    // Without FIRSTX and LASTX, the processing parameters give it.
    const std::string bruker =
        "##TITLE= b\n##JCAMP-DX= 5.01\n##$OFFSET= 10\n##$SW_p= 4000\n##$SF= 400\n"
        "##XYDATA=(X++(Y..Y))\n0 1 2 3 4\n";
    // OFFSET is the left edge in ppm, 10 x 400 = 4000 Hz, and SW_p is the full width in Hz. Four
    // points over 4000 Hz are 1000 Hz apart, so the last lies at 1000 Hz and the width between
    // first and last point is 3000 Hz.
    ASSERT_EQ(readSpectrum(s, dir.write("b.jdx", bruker), FileFormat::Jcamp), ReadStatus::Success);
    EXPECT_DOUBLE_EQ(s.header.offsetHz + s.header.widthHz, 4000.0);
    EXPECT_DOUBLE_EQ(s.header.widthHz, 3000.0);
    EXPECT_DOUBLE_EQ(s.header.specFreq, 400.0);
}

TEST_F(JcampReaderTest, ReadsTheRealAndImaginaryPagesOfNtuples) {
    const std::string text =
        "##TITLE= nt\n##JCAMP-DX= 5.00\n##DATA TYPE= NMR SPECTRUM\n##DATA CLASS= NTUPLES\n"
        "##.OBSERVE FREQUENCY= 100\n##NTUPLES= NMR SPECTRUM\n"
        "##VAR_NAME= FREQUENCY, SPECTRUM/REAL, SPECTRUM/IMAG, PAGE NUMBER\n"
        "##SYMBOL= X, R, I, N\n##VAR_TYPE= INDEPENDENT, DEPENDENT, DEPENDENT, PAGE\n"
        "##VAR_DIM= 4, 4, 4, 2\n##UNITS= HZ, ARBITRARY UNITS, ARBITRARY UNITS,\n"
        "##FIRST= 300, 1, 5,\n##LAST= 0, 4, 8,\n##FACTOR= 100, 0.5, 2,\n"
        "##PAGE= N=1\n##DATA TABLE= (X++(R..R)), XYDATA\n3 2 4 6 8\n"
        "##PAGE= N=2\n##DATA TABLE= (X++(I..I)), XYDATA\n3 5 6 7 8\n##END NTUPLES= NMR SPECTRUM\n"
        "##END=\n";
    JcampContent c(heap);
    ASSERT_FALSE(readJcampFile(dir.write("n.jdx", text), c));
    ASSERT_EQ(c.real.size(), 4u);
    ASSERT_EQ(c.imaginary.size(), 4u);
    EXPECT_EQ(c.realValue(0), 1.0);
    EXPECT_EQ(c.realValue(3), 4.0);
    EXPECT_EQ(c.imaginaryValue(0), 10.0);
    EXPECT_EQ(c.imaginaryValue(3), 16.0);
    EXPECT_EQ(c.firstAxis, 300.0);
    EXPECT_EQ(c.lastAxis, 0.0);
}

TEST_F(JcampReaderTest, ACompoundFileOpensItsFirstNmrBlock) {
    // The outer LINK block has no data of its own, and the infrared block comes first with four
    // points. Two points and an offset of 10 therefore show that the second inner block was taken.
    // That block states no XUNITS, and its abscissas are read as Hz.
    const std::string text =
        "##TITLE= compound\n##JCAMP-DX= 5.01\n##DATA TYPE= LINK\n##BLOCKS= 3\n"
        "##TITLE= ir\n##JCAMP-DX= 5.01\n##DATA TYPE= INFRARED SPECTRUM\n##FIRSTX= 4000\n"
        "##LASTX= 400\n##XYDATA=(X++(Y..Y))\n4000 9 9 9 9\n##END=\n"
        "##TITLE= nmr\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n##.OBSERVE FREQUENCY= 400\n"
        "##FIRSTX= 20\n##LASTX= 10\n##XYDATA=(X++(Y..Y))\n20 1 2\n##END=\n"
        "##TITLE= peaks\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR PEAK TABLE\n##PEAK TABLE=(XY..XY)\n"
        "1, 2\n##END=\n##END=\n";
    LoadReport report;
    ASSERT_EQ(readSpectrum(s, dir.write("c.jdx", text), FileFormat::Jcamp, &report),
              ReadStatus::Success)
        << describe(report.problem);
    EXPECT_EQ(s.header.size, 2);
    EXPECT_DOUBLE_EQ(s.header.offsetHz, 10.0);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("holds 3 blocks"), std::string::npos) << report.warnings[0];
}

TEST_F(JcampReaderTest, WarnsWhereTheFileDisagreesWithItselfAndTheDataWin) {
    // The file stops straight after a number, with no line end. A12 is 112 and J3 adds 13, so both
    // values can be decoded and are kept.
    std::string cut = jcampText("##XYDATA=(X++(Y..Y))\n10 A12J3");
    cut.erase(cut.find("##END="));
    // In the check case AJJ gives 1 2 3, and the next line opens with D, 4, where 3 is expected.
    // The D adds no point, so the J after it makes four in all. The huge NPOINTS must not set the
    // number of points either.
    const struct {
        const char* what;
        std::string text;
        std::size_t points;
        const char* warning;
    } cases[] = {
        {"NPOINTS", jcampText("##XYDATA=(X++(Y..Y))\n10 1 2 3\n", 10, 1, "##NPOINTS= 999999999\n"),
         3, "NPOINTS is 999999999 but the data hold 3 points"},
        {"the check value", jcampText("##XYDATA=(X++(Y..Y))\n10 AJJ\n8 DJ\n"), 4,
         "line 13: the Y check value 4 differs"},
        {"a file cut in a number", cut, 2, "line 12: the file ends without ##END="},
    };
    for (const auto& c : cases) {
        JcampProblem problem;
        std::vector<std::string> warnings;
        EXPECT_EQ(values(c.text, problem, &warnings).size(), c.points) << c.what;
        EXPECT_FALSE(problem) << c.what << ": " << problem.message;
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << c.what << ": " << warnings[0];
    }
}

TEST_F(JcampReaderTest, RefusesBadInputWithAMessageThatNamesTheLine) {
    const std::string xy = "##XYDATA=(X++(Y..Y))\n";
    // Columns count from 1 over the whole line, abscissa included: in "10 1 2 #3" the '#' is the
    // eighth character. The cases that pass a DATA TYPE as extra state it a second time, after NMR
    // SPECTRUM, and must still be refused.
    const struct {
        const char* what;
        std::string text;
        ReadStatus status;
        const char* message;
    } cases[] = {
        {"garbage", jcampText(xy + "10 1 2 #3\n"), ReadStatus::InvalidFile,
         "line 12: the character '#' at column 8"},
        {"a control byte", jcampText(xy + "10 1 \x01\n"), ReadStatus::InvalidFile,
         "line 12: the character byte 0x01"},
        {"a DUP count beyond any spectrum", jcampText(xy + "10 A S99999999999999999999\n"),
         ReadStatus::InvalidFile, "line 12: the repeat count S99999999999999999999 goes beyond"},
        {"a DUP count with nothing to repeat", jcampText(xy + "10 S3\n"), ReadStatus::InvalidFile,
         "line 12: the repeat count at column 4 follows no value"},
        {"a difference first", jcampText(xy + "10 J5\n"), ReadStatus::InvalidFile,
         "line 12: a difference with no value before it"},
        {"a number without digits", jcampText(xy + "10 1 +\n"), ReadStatus::InvalidFile,
         "line 12: the value at column 7 is not a number"},
        {"a number of a hundred digits", jcampText(xy + "10 A" + std::string(100, '1') + ".5\n"),
         ReadStatus::InvalidFile, "line 12: the value"},
        {"a data line without its abscissa", jcampText(xy + "A1 B2\n"), ReadStatus::InvalidFile,
         "line 12: the line does not start with an abscissa"},
        {"an endless line", jcampText(xy + "10 " + std::string(2u << 20, '1') + "\n"),
         ReadStatus::InvalidFile, "line 12: the line is longer than"},
        {"two dimensions",
         "##TITLE= 2d\n##JCAMP-DX= 5.01\n##DATA TYPE= nD NMR SPECTRUM\n##NTUPLES= nD NMR "
         "SPECTRUM\n##END=\n",
         ReadStatus::InvalidFile, "2D data are not supported"},
        {"two dimensions, spelled 2D", jcampText(xy + "10 1\n", 10, 1, "##DATA TYPE= 2D NMR FID\n"),
         ReadStatus::InvalidFile, "2D data are not supported"},
        {"no data", jcampText(""), ReadStatus::InvalidFile, "holds no XYDATA"},
        {"no abscissa", "##TITLE= t\n##JCAMP-DX= 5\n" + xy + "10 1 2\n", ReadStatus::InvalidFile,
         "FIRSTX or LASTX is missing"},
        {"not a title first", "##JCAMP-DX= 5\n##TITLE= t\n", ReadStatus::InvalidFile,
         "line 1: the file does not begin with ##TITLE="},
        {"an infrared spectrum",
         jcampText(xy + "10 1\n", 10, 1, "##DATA TYPE= INFRARED SPECTRUM\n"),
         ReadStatus::InvalidFile, "not an NMR spectrum"},
        {"one abscissa for every point", jcampText(xy + "10 1 2\n", 5, 5), ReadStatus::InvalidFile,
         "the parameter FIRSTX is invalid"},
    };
    for (const auto& c : cases) {
        // A new report for each case keeps a message from an earlier refusal from satisfying the
        // search.
        LoadReport report;
        EXPECT_EQ(readSpectrum(s, dir.write("bad.jdx", c.text), FileFormat::Jcamp, &report),
                  c.status)
            << c.what;
        const std::string message = describe(report.problem);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        expectEmpty(c.what);
    }
}

TEST_F(JcampReaderTest, HoldsAHugeClaimToTheHeapBudget) {
    // A DUP count within the point limit that the budget cannot hold: refused as no memory.
    heap.setBudget(256 * 1024);
    LoadReport report;
    EXPECT_EQ(
        readSpectrum(s, dir.write("big.jdx", jcampText("##XYDATA=(X++(Y..Y))\n10 A Z00000\n")),
                     FileFormat::Jcamp, &report),
        ReadStatus::NoMemory);
    EXPECT_NE(describe(report.problem).find("line 12"), std::string::npos);
    expectEmpty("a DUP count over the budget");
}

TEST_F(JcampReaderTest, LargeValuesBecome16BitSamplesAsTheFloatFamiliesReduceThem) {
    const std::string path =
        dir.write("r.jdx", jcampText("##XYDATA=(X++(Y..Y))\n10 100000 -200000 50000 0\n", 10, 1));
    ASSERT_EQ(readSpectrum(s, path, FileFormat::Jcamp), ReadStatus::Success);
    // 200000 / 32767 needs 3 bits more: every value is divided by 8.
    EXPECT_EQ(s.sample(0), 12500);
    EXPECT_EQ(s.sample(1), -25000);
    EXPECT_EQ(s.sample(2), 6250);
    // The reference is the largest magnitude before the division, without its sign: it comes from
    // the -200000.
    EXPECT_FLOAT_EQ(s.scaleReference, 200000.0f);
}

// A load stores the values of a long table block by block as they are decoded; labels after
// the data that turn the values round or scale them make it read them again. Either way the
// samples are those of the whole page reduced at once, with magnitudes that grow from block to
// block so that each block widens the reduction of the ones before.
TEST_F(JcampReaderTest, ALongTableIsStoredAsOneReductionOfAllItsValues) {
    // With blocks of 8192 values, 20000 points fill two and leave 3616 in a third, so the
    // reduction can widen after samples have already been stored.
    constexpr int kPoints = 20000;
    // In DIF form, ten differences a line after a value, and each line after the first starting
    // with the check value: runs of differences cross the chunks of 8192 values.
    const auto compressed = [](int v, char zero, char positive, char negative) {
        const std::string digits = std::to_string(v < 0 ? -v : v);
        // The first digit picks the letter, counted from the one that stands for 1, and the other
        // digits follow as they are. As a difference, -25 is 'j' moved on by one, then 5: "k5".
        // Zero has a character of its own, and its single digit is dropped.
        const char first =
            v == 0 ? zero : static_cast<char>((v > 0 ? positive : negative) + (digits[0] - '1'));
        return first + digits.substr(1);
    };
    std::vector<double> written;
    std::string data = "##XYDATA=(X++(Y..Y))\n";
    for (int i = 0; i < kPoints; ++i) {
        // The factor in brackets runs from -6 to 6, so the signs alternate in stretches while the
        // magnitudes grow with i, up to about 120000.
        const int v = i * (i % 13 - 6) + (i % 7);
        if (i == 0) {
            data += std::to_string(kPoints) + compressed(v, '@', 'A', 'a');
        } else {
            const int last = static_cast<int>(written.back());
            // A new line opens with the point before, number i - 1, whose abscissa is kPoints - (i
            // - 1). At i = 11 that is 19990 with the value of point 10. The difference added below
            // then starts from the same value, so the check holds.
            if (i % 11 == 0)
                data += "\n" + std::to_string(kPoints - i + 1) + compressed(last, '@', 'A', 'a');
            data += compressed(v - last, '%', 'J', 'j');
        }
        written.push_back(v);
    }
    data += "\n";
    const std::vector<double> reversed(written.rbegin(), written.rend());
    std::vector<double> halved;
    for (const double v : written)
        halved.push_back(v * 0.5);
    // These labels follow the table and contradict the ones in front of it; the later pair must
    // win, although the values have been decoded by then.
    const std::string afterData = "##FIRSTX= 1\n##LASTX= " + std::to_string(kPoints) + "\n";
    // The abscissas inside the data lines are the same in all four texts, so only the labels
    // decide whether the values are turned round. expected is a reference, so the three vectors
    // have to outlive the loop.
    const struct {
        const char* what;
        std::string text;
        const std::vector<double>& expected;
    } cases[] = {
        {"FIRSTX above LASTX", jcampText(data, kPoints, 1), written},
        {"FIRSTX below LASTX", jcampText(data, 1, kPoints), reversed},
        {"FIRSTX and LASTX turned round after the data", jcampText(data + afterData, kPoints, 1),
         reversed},
        {"YFACTOR after the data", jcampText(data + "##YFACTOR= 0.5\n", kPoints, 1), halved},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(readSpectrum(s, dir.write("long.jdx", c.text), FileFormat::Jcamp),
                  ReadStatus::Success)
            << c.what;
        // The comparison spectrum has a heap budget of its own and takes nothing from the
        // fixture's.
        HeapBudget ownHeap;
        Spectrum expected(ownHeap);
        std::vector<const double*> blocks;
        // The blocks are pointers into the expected vector, one for every kBlockSamples values,
        // with no copy made; the vector must not change while they are in use.
        for (std::size_t b = 0; b < c.expected.size(); b += kBlockSamples)
            blocks.push_back(c.expected.data() + b);
        ASSERT_EQ(storeFloatValues(expected, blocks, c.expected.size(), 1.0), ReadStatus::Success);
        ASSERT_EQ(s.storedSamples(), c.expected.size()) << c.what;
        // Differences are counted first, so a mismatch gives one failure with a total instead of
        // thousands of lines.
        std::size_t differing = 0;
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            differing += s.sample(k) != expected.sample(k) ? 1 : 0;
        EXPECT_EQ(differing, 0u) << c.what;
        EXPECT_FLOAT_EQ(s.scaleReference, expected.scaleReference) << c.what;
    }
}

TEST_F(JcampReaderTest, AValueTheYFactorMakesInfiniteIsZeroAndScalesNothing) {
    // 1E+4 x 1E+305 is beyond the doubles: it is stored as 0, and 1E+308 is the largest value.
    const std::string text = jcampText("##XYDATA=(X++(Y..Y))\n10 1000 10000 500 -1000\n", 10, 1);
    std::string withFactor = text;
    // The 12 characters replaced are the label and its value 1. With the new factor 1000 becomes
    // 1E+308, still a finite double, while 10000 would be 1E+309.
    withFactor.replace(withFactor.find("##YFACTOR= 1"), 12, "##YFACTOR= 1E+305");
    ASSERT_EQ(readSpectrum(s, dir.write("f.jdx", withFactor), FileFormat::Jcamp),
              ReadStatus::Success);
    // Dividing by powers of two only as far as needed leaves the largest value in the upper half
    // of the 16-bit range, above 16383. A first sample in that half shows that the infinite value
    // had no part in choosing the divisor.
    EXPECT_GT(s.sample(0), 16383);
    EXPECT_EQ(s.sample(1), 0);
    EXPECT_EQ(s.sample(2), s.sample(0) / 2);
    EXPECT_EQ(s.sample(3), -s.sample(0));
}

TEST_F(JcampReaderTest, DetectionWantsTheNameAndTheLabels) {
    const std::string text = jcampText("##XYDATA=(X++(Y..Y))\n10 1 2 3\n");
    // The extension counts in either case, and a byte-order mark or blank lines may come before
    // the title. The label is also accepted without its hyphen. The last three each lack one
    // condition: a fitting file name, the JCAMP-DX label, and TITLE as the first label.
    const struct {
        const char* name;
        std::string text;
        FileFormat expected;
    } cases[] = {
        {"a.jdx", text, FileFormat::Jcamp},
        {"b.DX", text, FileFormat::Jcamp},
        {"c.Jcamp", "\xEF\xBB\xBF\r\n\r\n" + text, FileFormat::Jcamp},
        {"d.jdx", "##TITLE= x\n##JCAMPDX= 4.24\n", FileFormat::Jcamp},
        // A parameter file is JCAMP-DX text too, but no spectrum.
        {"acqus", text, FileFormat::Default},
        {"e.jdx", "##TITLE= x\n##DATA TYPE= NMR SPECTRUM\n", FileFormat::Default},
        {"f.jdx", "##ORIGIN= x\n##TITLE= x\n##JCAMP-DX= 5\n", FileFormat::Default},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, c.text);
        EXPECT_EQ(detectFormat(path, static_cast<std::int64_t>(c.text.size())), c.expected)
            << c.name;
    }
    // The tag is padded on the left with two blanks to seven characters, and the comparison
    // includes them.
    EXPECT_EQ(formatTag(FileFormat::Jcamp), "  JCAMP");
    EXPECT_EQ(formatName(FileFormat::Jcamp), "JCAMP-DX");
}

}  // namespace
}  // namespace qolmar
