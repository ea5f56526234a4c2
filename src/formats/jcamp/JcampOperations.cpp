#include "formats/jcamp/JcampOperations.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "common/ByteOrder.h"
#include "convert/ConversionState.h"
#include "formats/jcamp/JcampFile.h"
#include "formats/jcamp/JcampLabels.h"
#include "formats/jcamp/JcampReader.h"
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

// The values pass the converter as 32-bit floats, 24 bits of precision: the Y integers keep
// them, and no more. The maximum amplitude becomes 2^23.
constexpr double kFullScale = 8388608.0;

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
};

Axis axisOf(const ConversionState& c) {
    Axis a;
    const double offset = c.params.Number(param::kOffsetHz).value_or(0.0);
    const double width = c.params.Number(param::kWidthHz).value_or(0.0);
    a.points = c.count / 2;
    a.firstX = offset + width;
    a.lastX = offset;
    a.step = a.points > 1 ? width / static_cast<double>(a.points - 1) : 0.0;
    a.factor = c.maximumAmplitude != 0.0 ? kFullScale / c.maximumAmplitude : 1.0;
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

float transferValue(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -kMax, kMax));
}

}  // namespace

ExportStatus JcampOperations::ReadHeader(ConversionState& c) const {
    c.headerBytes = 0;
    JcampContent content(c.heap());
    if (const JcampProblem p = readJcampFile(c.inputParameterName, content)) {
        return p.fault == JcampFault::NoMemory ? ExportStatus::NoMemory
                                               : ExportStatus::InputParametersUnreadable;
    }
    for (const JcampParam& p : content.params) {
        if (const auto v = leadingNumber(p.value))
            c.params.SetNumber(p.name, *v);
    }
    const SpectrumHeader h = jcampHeader(content);
    c.params.SetNumber(param::kSize, h.size, ValueType::LongInt);
    c.params.SetNumber(param::kSpecFreq, h.specFreq);
    c.params.SetNumber(param::kWidthHz, h.widthHz);
    c.params.SetNumber(param::kOffsetHz, h.offsetHz);
    c.nucleus = content.nucleus;

    // The transfer's order: a processed spectrum as pairs of real and imaginary values.
    const std::size_t n = content.real.size();
    const bool pairs = c.processed == 1;
    c.decodedInput = HeapArray<float>::allocate(c.heap(), pairs ? 2 * n : n);
    if (!c.decodedInput)
        return ExportStatus::NoMemory;
    c.decodedImaginary = pairs && !content.imaginary.empty();
    float* out = c.decodedInput.data();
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

bool JcampOperations::HasImaginaryPart(const ConversionState& c) const {
    return c.decodedImaginary;
}

std::size_t JcampOperations::HeaderSize() const {
    return kLabelBytes + kMaxPathLength;
}

std::span<const ParamDef> JcampOperations::SelectDictionary() const {
    return kDictionary;
}

void JcampOperations::EncodeParam(ConversionState& c, std::size_t) const {
    const Axis a = axisOf(c);
    std::string text = "##TITLE= " + titleOf(c) + "\n";
    text += "##JCAMP-DX= 5.01\n";
    text += "##DATA TYPE= NMR SPECTRUM\n";
    text +=
        "##.OBSERVE FREQUENCY= " + number("%.6f", c.params.Number(param::kSpecFreq).value_or(0.0)) +
        "\n";
    if (!c.nucleus.empty())
        text += "##.OBSERVE NUCLEUS= ^" + c.nucleus + "\n";
    text += "##XUNITS= HZ\n";
    text += "##YUNITS= ARBITRARY UNITS\n";
    text += "##FIRSTX= " + number("%.6f", a.firstX) + "\n";
    text += "##LASTX= " + number("%.6f", a.lastX) + "\n";
    text += "##XFACTOR= 1\n";
    text += "##YFACTOR= " + number("%.15g", 1.0 / a.factor) + "\n";
    text += "##NPOINTS= " + std::to_string(a.points) + "\n";
    const std::span<std::uint8_t> header = c.header();
    const std::size_t n = std::min(text.size(), header.size());
    std::memcpy(header.data(), text.data(), n);
    c.headerPosition = n;
}

ExportStatus JcampOperations::WriteHeader(ConversionState& c) const {
    if (c.processed != 1)
        return ExportStatus::DecayNotWritten;
    const ExportStatus status = c.createOutput(Slot::First, c.outputParameterName);
    if (status != ExportStatus::Success)
        return status;
    return c.writeOutput(Slot::First, c.header().data(), c.headerPosition);
}

ExportStatus JcampOperations::WriteBlock(ConversionState& c) const {
    // The block's first point, and its points: those read, or zeros when the input delivered
    // nothing more.
    std::size_t values = c.blockCount;
    std::int64_t firstValue = std::int64_t{c.counter} - static_cast<std::int64_t>(values);
    if (values == 0) {
        firstValue = c.counter;
        values = c.countPadding(ConversionState::kBufferValues);
        std::fill_n(c.values(), values, 0.0f);
    }
    const std::size_t points = values / 2;
    const Axis a = axisOf(c);
    // The Y integers of the real values: rounded, saturated at the 32-bit range.
    floatToInt32(c.values(), 2, c.raw(), points, a.factor);
    const auto y = [&](std::size_t i) {
        return std::int64_t{static_cast<std::int32_t>(loadLe32(c.raw() + 4 * i))};
    };

    ExportStatus status = ExportStatus::Success;
    const std::int64_t firstPoint = firstValue / 2;
    if (firstPoint == 0) {
        const double firstY = points > 0 ? static_cast<double>(y(0)) / a.factor : 0.0;
        const std::string labels =
            "##FIRSTY= " + number("%.15g", firstY) + "\n##XYDATA=(X++(Y..Y))\n";
        status = c.writeOutput(Slot::First, labels.data(), labels.size());
    }
    std::size_t i = 0;
    while (status == ExportStatus::Success && i < points) {
        const double x =
            a.firstX - static_cast<double>(firstPoint + static_cast<std::int64_t>(i)) * a.step;
        // A blank after the abscissa: a SQZ "E" or "e" right after it would read as an exponent.
        Line line(number("%.6f", x) + " ");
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
    if (status == ExportStatus::Success && c.counter >= c.count)
        status = c.writeOutput(Slot::First, "##END=\n", 7);
    return status;
}

}  // namespace qolmar
