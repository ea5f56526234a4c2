#include "formats/jcamp/JcampOperations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "common/ByteOrder.h"
#include "convert/ConversionState.h"
#include "formats/jcamp/JcampFile.h"
#include "formats/jcamp/JcampLabels.h"
#include "formats/jcamp/JcampReader.h"
#include "formats/uxnmr/UxnmrFamily.h"
#include "platform/HostFile.h"
#include "spectrum/DataScaling.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

using Slot = ConversionState::Slot;
using namespace std::string_view_literals;

constexpr std::array<ParamDef, 1> kDictionary = {{
    {"JCAMP-DX labels"sv, "##TITLE"sv, 0, ValueType::String, 0.0f},
}};

// Values that are not integers: the maximum amplitude becomes 2^30, leaving room for values up
// to twice it. Integers are written as they are.
constexpr double kFullScale = 1073741824.0;
// The scaling exponent of a processed spectrum's integers, as spectrometers label it.
constexpr std::string_view kSpectrumExponent = "NC_proc";
constexpr std::string_view kNeutralExponent = "0";

constexpr std::size_t kMaxLineChars = 80;
// The longest Y in SQZ form: a sign-and-digit character and 9 more digits (2^31 has 10), and
// the longest DUP count of a block (8192 values: 4 digits).
constexpr std::size_t kMaxSqzChars = 10;
constexpr std::size_t kMaxDupChars = 4;
// Room the header needs besides the title: a dozen short labels.
constexpr std::size_t kLabelBytes = 1024;

// The axis and scale of the points written, from the normalised parameters.
struct Axis {
    double firstX = 0.0, lastX = 0.0, step = 0.0;
    std::int64_t points = 0;
    double factor = 1.0;  // value to Y integer
    double dwell = 0.0;   // seconds between the points of a decay
};

Axis axisOf(const ConversionState& c) {
    Axis a;
    const double offset = c.params.Number(param::kOffsetHz).value_or(0.0);
    const double width = c.params.Number(param::kWidthHz).value_or(0.0);
    a.points = c.count / 2;
    a.firstX = offset + width;
    a.lastX = offset;
    a.step = a.points > 1 ? width / static_cast<double>(a.points - 1) : 0.0;
    a.dwell = width != 0.0 ? 1.0 / width : 0.0;
    if (!c.integerInput && c.maximumAmplitude != 0.0)
        a.factor = kFullScale / c.maximumAmplitude;
    return a;
}

std::string number(const char* form, double v) {
    char text[400];
    std::snprintf(text, sizeof text, form, v);
    return text;
}

// The input's name as one line of text.
std::string titleOf(const ConversionState& c) {
    std::string title = c.inputParameterName;
    while (!title.empty() && (title.back() == '/' || title.back() == kPathSeparator))
        title.pop_back();
    for (char& ch : title) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F)
            ch = ' ';
    }
    return title;
}

// v in a compressed form: the first digit as a character of the form's two runs (positive,
// negative), the other digits as they are. SQZ: '@' for 0, 'A'..'I' and 'a'..'i'; DIF: '%' for
// 0, 'J'..'R' and 'j'..'r'.
std::string compressed(std::int64_t v, char zero, char positive, char negative) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    const int first = digits[0] - '0';
    digits[0] = first == 0 ? zero : static_cast<char>((v < 0 ? negative : positive) + first - 1);
    return digits;
}
std::string sqz(std::int64_t y) {
    return compressed(y, '@', 'A', 'a');
}
std::string dif(std::int64_t d) {
    return compressed(d, '%', 'J', 'j');
}
// A DUP count (at least 2): 'S'..'Z' for 1..8, 's' for 9 as the first digit.
std::string dup(std::size_t n) {
    std::string digits = std::to_string(n);
    const int first = digits[0] - '0';
    digits[0] = first == 9 ? 's' : static_cast<char>('S' + first - 1);
    return digits;
}

// One data line under construction.
class Line {
  public:
    explicit Line(std::string x) : text_(std::move(x)) {}
    void addSqz(std::int64_t y) {
        flush();
        text_ += sqz(y);
    }
    void addDif(std::int64_t d) {
        std::string t = dif(d);
        if (t != pending_)
            flush();
        pending_ = std::move(t);
        ++repeats_;
    }
    // At most the length with d added as a DIF and a SQZ still to come, each token with room
    // for a DUP count.
    std::size_t lengthWith(std::int64_t d) const {
        return text_.size() + pending_.size() + dif(d).size() + 2 * kMaxDupChars + kMaxSqzChars;
    }
    const std::string& finish() {
        flush();
        text_ += '\n';
        return text_;
    }

  private:
    void flush() {
        if (repeats_ > 0) {
            text_ += pending_;
            if (repeats_ > 1)
                text_ += dup(repeats_);
        }
        pending_.clear();
        repeats_ = 0;
    }
    std::string text_, pending_;
    std::size_t repeats_ = 0;
};

// A value as the transfer carries it: itself within the range of singles, which the writers of
// the older formats narrow every value to; beyond it, the largest single.
double transferValue(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return std::clamp(v, -kMax, kMax);
}

// The "##$" labels of the input's parameter files, each once (the acquisition file's first), in
// their order, then the texts of the list that they do not hold (those of a JCAMP-DX input); a
// processed spectrum of values that are not integers has no scaling exponent of its input, and
// states 0.
std::string parameterLabels(const ConversionState& c) {
    std::string text;
    std::vector<std::string_view> seen;
    for (const std::string_view file :
         {std::string_view(c.inputAcquisitionText), std::string_view(c.inputProcessingText)}) {
        for (const ParamRecord& r : parameterRecords(file)) {
            if (r.text.size() < 3 || r.text[2] != '$' ||
                std::find(seen.begin(), seen.end(), r.label) != seen.end()) {
                continue;
            }
            seen.push_back(r.label);
            if (r.label == kSpectrumExponent && !c.integerInput)
                continue;
            appendRecord(text, r.text);
        }
    }
    text += listedTextRecords(c, {}, "\n");
    if (c.processed == 1 && std::find(seen.begin(), seen.end(), kSpectrumExponent) == seen.end()) {
        const auto listed = c.params.Number("NC_PROC", ValueType::LongInt);
        text += "##$" + std::string(kSpectrumExponent) + "= " +
                (c.integerInput && listed ? std::to_string(static_cast<std::int64_t>(*listed))
                                          : std::string(kNeutralExponent)) +
                "\n";
    } else if (c.processed == 1 && !c.integerInput) {
        text +=
            "##$" + std::string(kSpectrumExponent) + "= " + std::string(kNeutralExponent) + "\n";
    }
    return text;
}

}  // namespace

ExportStatus JcampOperations::ReadHeader(ConversionState& c) const {
    c.headerBytes = 0;
    JcampContent content(c.heap());
    if (const JcampProblem p = readJcampFile(c.inputParameterName, content)) {
        return p.fault == JcampFault::NoMemory ? ExportStatus::NoMemory
                                               : ExportStatus::InputParametersUnreadable;
    }
    const SpectrumHeader h = jcampHeader(content);
    c.params.SetNumber(param::kSize, h.size, ValueType::LongInt);
    c.params.SetNumber(param::kSpecFreq, h.specFreq);
    c.params.SetNumber(param::kWidthHz, h.widthHz);
    c.params.SetNumber(param::kOffsetHz, h.offsetHz);
    c.nucleus = content.nucleus;
    // The file's own "##$" parameters beside the axis, the first of a label: its texts first,
    // which the writers of the JCAMP-DX forms carry on, then its numbers. An array
    // ("##$P= (0..63)") is not kept: its values are on lines of their own.
    OwnParameters own(c.params);
    const auto& all = content.params;
    for (auto p = all.begin(); p != all.end(); ++p) {
        const auto sameName = [&](const JcampParam& q) { return q.name == p->name; };
        if (leadingNumber(p->value) || std::any_of(all.begin(), p, sameName))
            continue;
        if (const auto text = parameterText(p->value))
            own.Text(p->name, *text);
    }
    for (const JcampParam& p : content.params) {
        if (const auto v = leadingNumber(p.value))
            own.Number(p.name, *v);
    }

    // The transfer's order: a processed spectrum as pairs of real and imaginary values.
    const std::size_t n = content.real.size();
    const bool pairs = c.processed == 1;
    c.decodedInput = HeapArray<double>::allocate(c.heap(), pairs ? 2 * n : n);
    if (!c.decodedInput)
        return ExportStatus::NoMemory;
    c.decodedImaginary = pairs && !content.imaginary.empty();
    double* out = c.decodedInput.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (pairs) {
            out[2 * i] = transferValue(content.realValue(i));
            out[2 * i + 1] = transferValue(content.imaginaryValue(i));
        } else {
            out[i] = transferValue(content.realValue(i));
        }
    }
    return ExportStatus::Success;
}

ExportStatus JcampOperations::ReadBlock(ConversionState& c) const {
    c.readDecodedBlock();
    return ExportStatus::Success;
}

bool JcampOperations::SizeCountsPairs(const ConversionState& c) const {
    return c.processed == 1;
}

bool JcampOperations::StoresIntegers(const ConversionState& c) const {
    return std::all_of(
        c.decodedInput.data(), c.decodedInput.data() + c.decodedInput.size(),
        [](double v) { return v == std::nearbyint(v) && v >= INT32_MIN && v <= INT32_MAX; });
}

bool JcampOperations::HasImaginaryPart(const ConversionState& c) const {
    return c.decodedImaginary;
}

std::size_t JcampOperations::HeaderSize() const {
    return kLabelBytes + kMaxPathLength;
}

std::span<const ParamDef> JcampOperations::SelectDictionary() const {
    return kDictionary;
}

namespace {

// Whether the file is written as NTUPLES of a real and an imaginary page: a decay always, a
// processed spectrum where the run asks for its imaginary part.
bool writesPages(const ConversionState& c) {
    return c.processed != 1 || c.complexPages;
}

// The NTUPLES labels of the two pages: the time axis of a decay in seconds (its abscissa the
// point index, the FACTOR the dwell time 1 / width), the frequency axis of a spectrum in Hz.
std::string pageLabels(const ConversionState& c, const Axis& a) {
    const bool decay = c.processed != 1;
    const std::string kind = decay ? "NMR FID" : "NMR SPECTRUM";
    const std::string part = decay ? "FID" : "SPECTRUM";
    const std::string n = std::to_string(a.points);
    const std::string yFactor = number("%.15g", 1.0 / a.factor);
    std::string text = "##NTUPLES= " + kind + "\n";
    text += "##VAR_NAME= " + std::string(decay ? "TIME" : "FREQUENCY") + ", " + part + "/REAL, " +
            part + "/IMAG, PAGE NUMBER\n";
    text += "##SYMBOL= X, R, I, N\n";
    text += "##VAR_TYPE= INDEPENDENT, DEPENDENT, DEPENDENT, PAGE\n";
    text += "##VAR_FORM= AFFN, ASDF, ASDF, AFFN\n";
    text += "##VAR_DIM= " + n + ", " + n + ", " + n + ", 2\n";
    text += "##UNITS= " + std::string(decay ? "SECONDS" : "HZ") +
            ", ARBITRARY UNITS, ARBITRARY UNITS, \n";
    text += "##FIRST= " + number("%.15g", decay ? 0.0 : a.firstX) + ", , , 1\n";
    text += "##LAST= " + number("%.15g", decay ? a.dwell * double(a.points - 1) : a.lastX) +
            ", , , 2\n";
    text += "##FACTOR= " + number("%.15g", decay ? a.dwell : 1.0) + ", " + yFactor + ", " +
            yFactor + ", 1\n";
    return text;
}

std::string pageStart(int page) {
    const char* symbol = page == 1 ? "R" : "I";
    return "##PAGE= N=" + std::to_string(page) + "\n##DATA TABLE= (X++(" + symbol + ".." + symbol +
           ")), XYDATA\n";
}

// The data lines of points Y integers (4-byte little-endian at ints), the first of them point
// firstPoint of its page: each line at most 80 characters, starting with the abscissa of its
// first point and that point's Y in SQZ form, then the differences in DIF form (repeats as DUP
// counts), ending with its last Y in SQZ form again.
ExportStatus writeDataLines(ConversionState& c, const Axis& a, const std::uint8_t* ints,
                            std::size_t points, std::int64_t firstPoint) {
    const bool pointIndex = writesPages(c) && c.processed != 1;
    const auto y = [&](std::size_t i) {
        return std::int64_t{static_cast<std::int32_t>(loadLe32(ints + 4 * i))};
    };
    ExportStatus status = ExportStatus::Success;
    std::size_t i = 0;
    while (status == ExportStatus::Success && i < points) {
        const auto at = static_cast<double>(firstPoint + static_cast<std::int64_t>(i));
        // A blank after the abscissa: a SQZ "E" or "e" right after it would read as an exponent.
        Line line((pointIndex ? number("%.0f", at) : number("%.6f", a.firstX - at * a.step)) + " ");
        line.addSqz(y(i));
        std::int64_t previous = y(i);
        ++i;
        while (i < points) {
            const std::int64_t d = y(i) - previous;
            if (i + 1 == points || line.lengthWith(d) > kMaxLineChars) {
                line.addSqz(y(i++));
                break;
            }
            line.addDif(d);
            previous = y(i++);
        }
        const std::string& text = line.finish();
        status = c.writeOutput(Slot::First, text.data(), text.size());
    }
    return status;
}

}  // namespace

void JcampOperations::EncodeParam(ConversionState& c, std::size_t) const {
    c.nameNucleus();
    const Axis a = axisOf(c);
    const bool pages = writesPages(c);
    std::string text = "##TITLE= " + titleOf(c) + "\n";
    text += "##JCAMP-DX= 5.01\n";
    text += c.processed == 1 ? "##DATA TYPE= NMR SPECTRUM\n" : "##DATA TYPE= NMR FID\n";
    if (pages)
        text += "##DATA CLASS= NTUPLES\n";
    text +=
        "##.OBSERVE FREQUENCY= " + number("%.6f", c.params.Number(param::kSpecFreq).value_or(0.0)) +
        "\n";
    text += "##.OBSERVE NUCLEUS= ^" + c.nucleus + "\n";
    if (!pages) {
        text += "##XUNITS= HZ\n";
        text += "##YUNITS= ARBITRARY UNITS\n";
        text += "##FIRSTX= " + number("%.6f", a.firstX) + "\n";
        text += "##LASTX= " + number("%.6f", a.lastX) + "\n";
        text += "##XFACTOR= 1\n";
        text += "##YFACTOR= " + number("%.15g", 1.0 / a.factor) + "\n";
        text += "##NPOINTS= " + std::to_string(a.points) + "\n";
    }
    const std::span<std::uint8_t> header = c.header();
    const std::size_t n = std::min(text.size(), header.size());
    std::memcpy(header.data(), text.data(), n);
    c.headerPosition = n;
}

ExportStatus JcampOperations::WriteHeader(ConversionState& c) const {
    ExportStatus status = c.createOutput(Slot::First, c.outputParameterName);
    if (status == ExportStatus::Success)
        status = c.writeOutput(Slot::First, c.header().data(), c.headerPosition);
    std::string labels = parameterLabels(c);
    if (writesPages(c)) {
        // The imaginary page follows the whole real one: its integers are held until then.
        const auto points = static_cast<std::size_t>(std::max(c.count / 2, 0));
        c.heldPage =
            HeapArray<std::uint8_t>::allocate(c.heap(), std::max<std::size_t>(points, 1) * 4);
        if (!c.heldPage)
            return ExportStatus::NoMemory;
        labels += pageLabels(c, axisOf(c)) + pageStart(1);
    }
    if (status == ExportStatus::Success)
        status = c.writeOutput(Slot::First, labels.data(), labels.size());
    return status;
}

ExportStatus JcampOperations::WriteBlock(ConversionState& c) const {
    // The block's first point, and its points: those read, or zeros when the input delivered
    // nothing more.
    std::size_t values = c.blockCount;
    std::int64_t firstValue = std::int64_t{c.counter} - static_cast<std::int64_t>(values);
    if (values == 0) {
        firstValue = c.counter;
        values = c.countPadding(ConversionState::kBufferValues);
        std::fill_n(c.values(), values, 0.0);
    }
    const std::size_t points = values / 2;
    const std::int64_t firstPoint = firstValue / 2;
    const Axis a = axisOf(c);
    const bool pages = writesPages(c);
    const bool last = c.counter >= c.count;
    // The Y integers of the real values: rounded, saturated at the 32-bit range.
    doubleToInt32(c.values(), 2, c.raw(), points, a.factor);
    if (pages && static_cast<std::size_t>(firstPoint) + points <= c.heldPage.size() / 4)
        doubleToInt32(c.values() + 1, 2, c.heldPage.data() + 4 * firstPoint, points, a.factor);

    ExportStatus status = ExportStatus::Success;
    if (firstPoint == 0 && !pages) {
        const double firstY =
            points > 0
                ? static_cast<double>(static_cast<std::int32_t>(loadLe32(c.raw()))) / a.factor
                : 0.0;
        const std::string labels =
            "##FIRSTY= " + number("%.15g", firstY) + "\n##XYDATA=(X++(Y..Y))\n";
        status = c.writeOutput(Slot::First, labels.data(), labels.size());
    }
    if (status == ExportStatus::Success)
        status = writeDataLines(c, a, c.raw(), points, firstPoint);
    if (status != ExportStatus::Success || !last)
        return status;
    if (pages) {
        const std::string start = pageStart(2);
        status = c.writeOutput(Slot::First, start.data(), start.size());
        if (status == ExportStatus::Success)
            status = writeDataLines(c, a, c.heldPage.data(), c.heldPage.size() / 4, 0);
        const std::string end =
            "##END NTUPLES= " + std::string(c.processed == 1 ? "NMR SPECTRUM" : "NMR FID") + "\n";
        if (status == ExportStatus::Success)
            status = c.writeOutput(Slot::First, end.data(), end.size());
        c.heldPage.reset();
    }
    if (status == ExportStatus::Success)
        status = c.writeOutput(Slot::First, "##END=\n", 7);
    return status;
}

}  // namespace qolmar
