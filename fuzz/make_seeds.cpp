// Writes the seed corpus of every fuzz target: small well-formed file sets of each family,
// made by the test fixture writers, in the input form each target expects.
//
//   qolmar-fuzz-seeds DIR   writes DIR/<target>/<n> for the targets calm, disnmr, pcnmr,
//                           winnmr, uxnmr, jcamp, convert, detect, help and settings
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Parts.h"
#include "support/FamilyFixtures.h"
#include "support/SettingsFixture.h"
#include "support/UxnmrFixture.h"
#include "ui/HelpItem.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;
namespace test = qolmar::test;

// Copies the characters byte for byte, with no terminator added. Functions with a parameter named
// text must call this one as ::text.
Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A sawtooth of period 64: with scale 10 it runs -320, -310, up to 310, then starts again. The
// product is formed in int, so 32 times the scale has to fit in 32 bits; the largest scale used
// here, 1000000, gives -32000000.
std::vector<std::int32_t> wave(std::size_t n, std::int32_t scale) {
    std::vector<std::int32_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The remainder is cast to int before 32 is taken off; in std::size_t the first half of
        // each period would wrap to huge values.
        v[i] = static_cast<std::int32_t>((static_cast<int>(i % 64) - 32) * scale);
    }
    return v;
}

// The same sawtooth as wave, in floats: scale 100 gives -3200 up to 3100.
std::vector<float> waveF(std::size_t n, float scale) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = (static_cast<float>(i % 64) - 32.0f) * scale;
    return v;
}

// The sawtooth without a scale, so the samples stay within -32 to 31.
std::vector<std::int16_t> wave16(std::size_t n) {
    std::vector<std::int16_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::int16_t>(static_cast<int>(i % 64) - 32);
    return v;
}

// The width is n - 1 Hz, so 128 points give 127.0. n must be at least 1, because the subtraction
// is unsigned and 0 would wrap.
Bytes calm(std::uint8_t ftDone, std::size_t n, std::size_t extra = 0) {
    Bytes b = test::calmFile({.ftDone = ftDone,
                              .size = static_cast<std::int32_t>(n),
                              .widthHz = static_cast<double>(n - 1)},
                             wave16(n));
    // Only the added bytes are filled with 0x41; with extra at 0 the file stays as built.
    b.resize(b.size() + extra, 0x41);
    return b;
}

// td is half the number of points, rounded down, while size and the wave both take n, so the
// header agrees with the samples that follow.
Bytes disnmr(std::int32_t status, std::size_t n, std::int32_t scale) {
    return test::disnmrFile({.size = static_cast<std::int32_t>(n),
                             .td = static_cast<std::int32_t>(n / 2),
                             .widthHz = 5000.0,
                             .o1 = 500.0,
                             .sr = 100.0,
                             .dataStatus = status},
                            wave(n, scale));
}

// The "SI L" key says 128 and must stay equal to the length of the wave passed as samples below.
// The flags fid and offr only add keys; swapped goes straight to the fixture.
Bytes pcnmr(std::int32_t datk, bool swapped, bool fid, bool offr) {
    std::vector<test::PcnmrKey> keys = {
        test::pcnmrInt("SI L", 128), test::pcnmrFloat("SW R", 5000.0f),
        test::pcnmrFloat("SF R", 400.0f), test::pcnmrFloat("O1 R", 500.0f),
        test::pcnmrFloat("SR R", 100.0f)};
    if (fid) {
        // "TD L" is 100 here, fewer than the 128 points of "SI L", so this seed has the two counts
        // differ.
        keys.push_back(test::pcnmrInt("DSTL", 0));
        keys.push_back(test::pcnmrInt("TD L", 100));
    }
    if (offr)
        keys.push_back(test::pcnmrFloat("OFFR", -10.0f));
    return test::pcnmrBytes(
        {.keys = keys, .samples = wave(128, 100000), .datk = datk, .swappedStart = swapped});
}

// Both parameter sets give 128 points, as td here and as si in kProc, to match the 128 samples
// that winnmr and uxnmr write. Change the counts and the waves together.
const test::Params kAcq{.widthHz = 5000.0, .td = 128, .freq = 400.0, .offsetPpm = 10.0};
const test::Params kProc{.widthHz = 5000.0, .si = 128, .freq = 400.0, .offsetPpm = 10.0};

// The flag byte is stored as given and does not choose the form of the parameter files; text does.
// The caller keeps them in step: for the winnmr target, bit 0 is set exactly where text is true.
Bytes winnmr(std::uint8_t flags, bool text, float scale) {
    const Bytes data = test::float32Bytes(waveF(128, scale));
    // The parameter text hides the function of that name, hence the leading ::, which still finds
    // it in the unnamed namespace.
    const Bytes aqs = text ? ::text(test::jcampText(kAcq)) : test::paramRecords(kAcq);
    const Bytes fqs = text ? ::text(test::jcampText(kProc)) : test::paramRecords(kProc);
    // The braces make a vector of one byte holding the flags; parentheses would make that many
    // zero bytes.
    Bytes out{flags};
    // The order is fixed by winnmr_fuzzer.cpp, which takes part 0 as the data, 1 as ".aqs" and 2
    // as ".fqs". All three are stored even when a flag tells the target to leave one out.
    const Bytes joined = qolmar::fuzz::joinParts({data, aqs, fqs});
    out.insert(out.end(), joined.begin(), joined.end());
    return out;
}

// Built like winnmr, but with 32-bit integer samples and the parts in the order data, acquisition,
// processing. Here too text must agree with the variant the flags name.
Bytes uxnmr(std::uint8_t flags, bool text, std::int32_t scale) {
    const Bytes data = test::int32Bytes(wave(128, scale));
    const Bytes acq = text ? ::text(test::jcampText(kAcq)) : test::paramRecords(kAcq);
    const Bytes proc = text ? ::text(test::jcampText(kProc)) : test::paramRecords(kProc);
    Bytes out{flags};
    const Bytes joined = qolmar::fuzz::joinParts({data, acq, proc});
    out.insert(out.end(), joined.begin(), joined.end());
    return out;
}

// One file of a single-file family behind its flags, as convert_fuzzer.cpp reads it.
Bytes single(std::uint8_t flags, const Bytes& file) {
    Bytes out{flags};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

// A processed text set whose procs declares big-endian data: 64-bit floats, or 32-bit integers
// (written little-endian, so they read as other values), as uxnmr_fuzzer.cpp reads it.
Bytes uxnmrFloat64(bool floats) {
    test::Params proc = kProc;
    proc.bytordp = 1;
    proc.dtypp = floats ? 2 : 0;
    std::vector<double> values;
    for (const std::int32_t v : wave(128, 5000))
        values.push_back(v);
    // As an example of the integer case, the first sample is -160000, stored as the bytes 00 8F FD
    // FF; read as big-endian it becomes 9436671.
    const Bytes data =
        floats ? test::float64Bytes(values, true) : test::int32Bytes(wave(128, 5000));
    // Flag 0x01 alone selects the text variant with the files "1r", "acqus" and "procs", so the
    // changed processing parameters land in "procs".
    Bytes out{0x01};
    const Bytes joined = qolmar::fuzz::joinParts(
        {data, ::text(test::jcampText(kAcq)), ::text(test::jcampText(proc))});
    out.insert(out.end(), joined.begin(), joined.end());
    return out;
}

// Name indexes and companion bits as detect_fuzzer.cpp reads them.
Bytes detect(std::uint8_t name, std::uint8_t present, const std::vector<Bytes>& parts) {
    // Bit i of present belongs to part i + 1, since part 0 is the data file. A companion that is
    // left out before a later one therefore needs an empty part to hold its place.
    Bytes out{name, present};
    const Bytes joined = qolmar::fuzz::joinParts(parts);
    out.insert(out.end(), joined.begin(), joined.end());
    return out;
}

// A help file of a message line, a heading in the bitmap font and a few page lines.
Bytes help(int lines) {
    std::vector<qolmar::HelpItem> items;
    qolmar::HelpItem message;
    message.x = 170;
    message.y = 5;
    message.hJustify = qolmar::HelpItem::HJustify::Centre;
    message.font = 2;
    message.size = 4;
    message.text = "No spectrum loaded.";
    items.push_back(message);
    // Copied from message, so any field not set again below keeps the message's value.
    qolmar::HelpItem heading = message;
    heading.x = 6;
    heading.y = 40;
    heading.hJustify = qolmar::HelpItem::HJustify::Left;
    heading.font = 0;
    heading.size = 1;
    heading.color = 1;
    heading.text = "KEYS";
    items.push_back(heading);
    for (int i = 0; i < lines; ++i) {
        // Copied from message and not from heading, so the page lines keep font 2 and size 4 and
        // do not take the heading's colour.
        qolmar::HelpItem line = message;
        line.x = 6;
        // Lines are 11 apart: 60, 71, 82 and so on. With 180 lines the last is at 2029, well
        // inside 16 bits, which would hold up to i = 5952.
        line.y = static_cast<std::uint16_t>(60 + 11 * i);
        line.hJustify = qolmar::HelpItem::HJustify::Left;
        line.text = "Line " + std::to_string(i) + " of the help text.";
        items.push_back(line);
    }
    return qolmar::buildHelpImage(items).bytes;
}

// A JCAMP-DX file for jcamp_fuzzer: the flag byte, the labels of one NMR spectrum, the data
// section given, with line ends as given.
Bytes jcamp(std::uint8_t flags, const std::string& data, const std::string& end = "\n") {
    // The data section must end with its own line end, because "##END=" is joined straight onto
    // it. It must also use "\n" throughout, whatever end is, since the loop below does the
    // conversion.
    std::string t =
        "##TITLE= seed\n##JCAMP-DX= 5.01\n##DATA TYPE= NMR SPECTRUM\n"
        "##.OBSERVE FREQUENCY= 400.13\n##XUNITS= HZ\n##FIRSTX= 4000\n"
        "##LASTX= 0\n##YFACTOR= 0.5\n##NPOINTS= 16\n##$SW_p= 4000\n" +
        data + "##END=\n";
    // The flag byte goes in before the loop and outside t, so it can never be taken for a line end
    // and replaced.
    std::string out(1, static_cast<char>(flags));
    for (const char c : t)
        out += c == '\n' ? end : std::string(1, c);
    return Bytes(out.begin(), out.end());
}

// Two pages of four points, real then imaginary. The factors apply to the table's raw numbers: X
// starts at 3 * 100 = 300, and R runs from 2 * 0.5 = 1 to 8 * 0.5 = 4, as ##FIRST and ##LAST say.
Bytes jcampNtuples() {
    return jcamp(0x02,
                 "##NTUPLES= NMR SPECTRUM\n##VAR_NAME= FREQUENCY, SPECTRUM/REAL, SPECTRUM/IMAG\n"
                 "##SYMBOL= X, R, I\n##VAR_DIM= 4, 4, 4\n##UNITS= HZ, , \n##FIRST= 300, 1, 5\n"
                 "##LAST= 0, 4, 8\n##FACTOR= 100, 0.5, 2\n##PAGE= N=1\n"
                 "##DATA TABLE= (X++(R..R)), XYDATA\n3 2 4 6 8\n##PAGE= N=2\n"
                 "##DATA TABLE= (X++(I..I)), XYDATA\n3 5 6 7 8\n##END NTUPLES= NMR SPECTRUM\n");
}

bool writeAll(const fs::path& dir, const std::vector<Bytes>& seeds) {
    // The error code is not looked at: if the directory cannot be made, opening the first seed in
    // it fails and the stream test below returns false.
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Seeds are named by their index, so a second run overwrites them, but files with higher
        // numbers from a longer list stay.
        std::ofstream out(dir / std::to_string(i), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seeds[i].data()),
                  static_cast<std::streamsize>(seeds[i].size()));
        if (!out)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qolmar-fuzz-seeds DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    const Bytes recordsAcq = test::paramRecords(kAcq);
    const Bytes recordsProc = test::paramRecords(kProc);
    const Bytes textAcq = text(test::jcampText(kAcq));
    const Bytes textProc = text(test::jcampText(kProc));
    const Bytes floats = test::float32Bytes(waveF(128, 1000.0f));
    const Bytes ints = test::int32Bytes(wave(128, 100000));

    // Each later step is guarded by ok, so the first target that fails stops the rest; seeds
    // already written remain.
    bool ok = writeAll(root / "calm", {calm(1, 128), calm(0, 100, 1), calm(1, 8200)});
    ok = ok && writeAll(root / "disnmr", {disnmr(16, 128, 10), disnmr(0, 200, 200000)});
    ok = ok &&
         writeAll(root / "pcnmr", {pcnmr(5, false, false, false), pcnmr(1, true, true, false),
                                   pcnmr(2, false, false, true), pcnmr(9, false, false, false)});
    // The third seed's 0x05 is the text variant with name choice 2: the data is stored as "w.1r"
    // but opened as "w.FT". The first seed's 0x10 keeps its ".fqs" part off the disk.
    ok = ok && writeAll(root / "winnmr", {winnmr(0x01 | 0x10, true, 1.0f),
                                          winnmr(0x02, false, 1e6f), winnmr(0x05, true, 100.0f)});
    // In the third seed 0x20 opens the "1r" under the name "FT" and 0x08 names the processing file
    // "proc". In the fourth 0x40 puts data and processing file in pdata/1 while "acqus" stays in
    // the directory above.
    ok = ok && writeAll(root / "uxnmr",
                        {uxnmr(0x01, true, 100), uxnmr(0x02 | 0x04, false, 1000000),
                         uxnmr(0x01 | 0x20 | 0x08, true, 70000), uxnmr(0x01 | 0x40, true, 100),
                         uxnmrFloat64(true), uxnmrFloat64(false)});
    // Names: 0 s.fid, 1 S.1R, 2 s.dat, 3 1r, 4 FID, 5 fid. Companions: 1 s.aqs, 2 acqu,
    // 4 ACQUS, 8 s.fqs, 16 procs.
    ok = ok &&
         writeAll(root / "detect",
                  {detect(2, 0, {calm(1, 128)}), detect(2, 0, {disnmr(16, 128, 10)}),
                   detect(2, 0, {pcnmr(5, false, false, false)}), detect(0, 1, {floats, textAcq}),
                   detect(1, 1 | 8, {floats, recordsAcq, {}, {}, recordsProc}),
                   detect(3, 4 | 16, {ints, {}, {}, textAcq, {}, textProc}),
                   detect(5, 2, {ints, {}, recordsAcq})});
    // Flags as convert_fuzzer.cpp reads them: input format, processed, output format, overlay,
    // the kind of run (0x40 one file of a single-file family, 0x80 TopSpin, 0xC0 JCAMP-DX).
    ok =
        ok &&
        writeAll(
            root / "convert",
            {uxnmr(0x02 | 0x04 | 0x00, true, 100000),
             uxnmr(0x01 | 0x04 | 0x18 | 0x20, false, 1000000), uxnmr(0x02 | 0x08, true, 70000),
             winnmr(0x00 | 0x04 | 0x10 | 0x20, false, 1e6f), winnmr(0x03 | 0x08, true, 100.0f),
             single(0x40 | 0x00, calm(1, 300)), single(0x40 | 0x20 | 0x08, calm(0, 9000)),
             single(0x40 | 0x01, pcnmr(5, false, false, true)),
             single(0x40 | 0x01 | 0x08, pcnmr(1, true, true, false)),
             single(0x40 | 0x02, disnmr(16, 200, 30000)),
             single(0x40 | 0x02 | 0x20, disnmr(0, 100, 9)), uxnmr(0x02 | 0x04 | 0x80, true, 100000),
             uxnmr(0x01 | 0x80, false, 70000), winnmr(0x00 | 0x04 | 0xC0 | 0x20, false, 1e6f)});
    // Flags 0, 2, 4 and 6 go through the four file names in order, and 1 is the first name with
    // the 1 MiB budget. In the packed seed, "A1JJ%jj" decodes to 11 12 13 13 12 11; the next line
    // opens with 11 again as a check, then 21 and 23, and "B3" repeats the 23.
    ok = ok &&
         writeAll(root / "jcamp",
                  {jcamp(0, "##XYDATA=(X++(Y..Y))\n4000 1 2 3 4 5 6 7 8\n2000 9 10 11 12.5E+1\n"),
                   jcamp(2, "##XYDATA=(X++(Y..Y))\n4000+1+2-3+4\n3000-5+6+7-8\n", "\r\n"),
                   jcamp(4, "##XYDATA=(X++(Y..Y))\n4000A B C D E F G H\n", "\r"),
                   jcamp(6, "##XYDATA=(X++(Y..Y))\n4000 A1JJ%jj\n3000 A1J0K\n2000 B3\n"),
                   jcamp(1, "##XYDATA=(X++(Y..Y))\n4000 @S5J2U $$ run\n1000 K2%T\n0 K2\n"),
                   jcamp(0, "##XYPOINTS=(XY..XY)\n4000, 1; 3000, 2\n2000,3 1000,4\n"),
                   jcamp(0, "##PEAK TABLE=(XY..XY)\n1, 2\n##XYDATA=(X++(Y..Y))\n4000 1 2\n"),
                   jcampNtuples(),
                   jcamp(0,
                         "##DATA TYPE= LINK\n##BLOCKS= 2\n##TITLE= b\n##FIRSTX= 5\n"
                         "##LASTX= 1\n##XYDATA=(X++(Y..Y))\n5 1 2 3\n##END=\n")});
    ok = ok && writeAll(root / "help", {help(3), help(180)});
    // Where a sort order name and code are given together they match the order of kSortOrderNames
    // in DirectoryList.cpp: Unsorted is 0 and Extension is 2.
    ok = ok && writeAll(root / "settings",
                        {test::settingsBytes({.directory = "/home/user/spectra"}),
                         test::settingsBytes({.spectrumColor = 15,
                                              .sortOrderName = "Extension",
                                              .exportStandard = 8,
                                              .sortOrderCode = 2,
                                              .axisUnit = 0,
                                              .directory = std::string(255, 'd')}),
                         test::settingsBytes({.sortOrderName = "Unsorted", .sortOrderCode = 0})});
    if (!ok) {
        std::fprintf(stderr, "qolmar-fuzz-seeds: cannot write the seeds into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
