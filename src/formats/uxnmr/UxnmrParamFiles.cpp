// The parameter files of the UXNMR family: the acquisition and the processing file as 28-byte
// binary records (formats 5 and 6) or JCAMP-DX text lines (formats 7 and 8, and the TopSpin
// experiment folder), both written from and read into the ParamList through the family's
// dictionaries.
//
// Reading takes the files the family's reader takes (for UXNMR formats/uxnmr/UxnmrFiles.h: status
// files first, an experiment's acquisition file two levels above its processed spectrum) and puts
// both, whole, into one header buffer: the acquisition file at 0, the processing file after it,
// at the next record boundary below its end for records (so the records keep their 28-byte
// alignment for the keyword search) and right at its end for text (so no byte of the
// acquisition text is lost). Every keyword is searched in the whole buffer, and the first match
// wins; after the rows the UXNMR formats take the frequency and width of the axis as the reader
// does (TakeAxis, formats/uxnmr/UxnmrOperations.h). The text form also takes the observed nucleus,
// the text of "$NUC1" (or of "$NUCLEUS" where "$NUC1" is "off"), for the writers that name it;
// the texts of both files under their labels ("PULPROG" "<zg30>", the acquisition file's first);
// and, where the legacy "$PW" and "$RD" are 0 or absent, today's pulse width P1 and recycle
// delay D1 (element 1 of the "$P" and "$D" arrays).
//
// Writing: a binary set is always both files, 560 and 1568 bytes. Where the set has copies of
// its parameter files (ParamFileCopies), the same bytes are also written under their names, in
// the same set of replacements. A text set is the lines of the acquisition rows, then those of
// the processing rows, each line ending as the form's TextForm says (CR LF for UXNMR and
// WIN-NMR); the title rows give the form's title lines, the "END" rows a line without a value.
// Values of type Single are written with 1 decimal, of type Double with 6, of type String as
// "<text>" (the nucleus row, described "nucleus", carries the nucleus or "off"; other text rows
// the list's text of their name as the file had it, or "<>"), all others as rounded 32-bit
// integers; the UXNMR processing text names the
// spectrometer frequency "$SFO1". "offset Hz" is stored as the left end of the spectrum in
// PPM, (offset Hz + width Hz) / spectrometer freq, and read back through the same relation; in
// text it keeps 6 decimals although its type is Single, since 1 decimal of a PPM value would
// move the axis by up to 0.05 ppm (some 90 points of a 500 MHz proton spectrum).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Numeric.h"
#include "common/TextCase.h"
#include "convert/ConversionState.h"
#include "convert/ParamValue.h"
#include "formats/uxnmr/ParamReaders.h"
#include "formats/uxnmr/UxnmrDictionary.h"
#include "formats/uxnmr/UxnmrFamily.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "spectrum/ParamNames.h"

namespace qolmar {

namespace {

// Exactly this name, without the trailing blank of the "ZZ00" rows' "internal flag ".
constexpr std::string_view kInternalFlag = "internal flag";

constexpr std::string_view kTitleLines =
    "##TITLE= Parameter file,  UXNMR\r\n"
    "##JCAMPDX= 5.0\r\n"
    "##DATATYPE= UXNMR Parameter Values\r\n"
    "##ORIGIN= QOLMAR, Vantrell\r\n";

// The binary header: 76 records of 28 bytes, in a buffer of the traditional size.
constexpr std::size_t kRecordHeaderBytes = 10000;
constexpr std::size_t kAcquisitionRecordBytes = kBinaryAcquisitionRows * kRecordBytes;
constexpr std::size_t kProcessingRecordBytes =
    (kBinaryRows - kBinaryAcquisitionRows) * kRecordBytes;
static_assert(kAcquisitionRecordBytes + kProcessingRecordBytes <= kRecordHeaderBytes);

// The longest text line: "##", an 8-character keyword, "= ", the value (a double of 309
// integer digits, a sign, a point and 6 decimals, longer than any text value) and CR LF; the
// title lines are shorter.
constexpr std::size_t kMaxTextLineBytes = 2 + 8 + 2 + 317 + 2;
static_assert(kTitleLines.size() <= kMaxTextLineBytes);

// The row of the observed nucleus, and the longest nucleus a text file gives that is kept
// ("1H", "13C", "195Pt"; anything else is taken as unknown).
constexpr std::string_view kNucleusName = "nucleus";
constexpr std::size_t kMaxNucleusChars = 8;

bool isTitleRow(std::string_view description) {
    return description == "acqus header" || description == "procs header";
}

// The position of the left end of the spectrum in PPM that a file stores for "offset Hz"; 0
// without a frequency, rather than a number that is none.
double offsetPpm(const ParamList& p) {
    const double o = p.Number(param::kOffsetHz).value_or(0.0);
    const double w = p.Number(param::kWidthHz).value_or(0.0);
    const double f = p.Number(param::kSpecFreq).value_or(0.0);
    return f != 0.0 ? (o + w) / f : 0.0;
}

// "offset Hz" from the stored PPM value, with the frequency and width as they stand now.
void setOffsetFromPpm(ParamList& p, double ppm) {
    const double f = p.Number(param::kSpecFreq).value_or(0.0);
    const double w = p.Number(param::kWidthHz).value_or(0.0);
    p.SetNumber(param::kOffsetHz, ppm * f - w);
}

ExportStatus openSized(HostFile& file, const std::string& path, std::size_t& size) {
    size = 0;
    if (path.size() > kMaxPathLength)
        return ExportStatus::PathTooLong;
    if (!file.open(path))
        return ExportStatus::InputParametersUnreadable;
    const std::int64_t n = file.size();
    if (n < 0)
        return ExportStatus::InputParametersUnreadable;
    size = static_cast<std::size_t>(n);
    return ExportStatus::Success;
}

ExportStatus readInto(HostFile& file, std::span<std::uint8_t> to, std::size_t& got) {
    got = 0;
    if (!file.isOpen() || to.empty())
        return ExportStatus::Success;
    const std::int64_t r = file.read(to.data(), to.size());
    if (r < 0)
        return ExportStatus::InputParametersUnreadable;
    got = static_cast<std::size_t>(r);
    return ExportStatus::Success;
}

// The parameter names of a parameter file, text ("##$SW_h=", "##ORIGIN=") or records (the
// 8-byte keys), without their "#" and "$" marks; the labels that only frame a JCAMP-DX file are
// left out.
std::vector<std::string> parameterNames(ByteView bytes) {
    constexpr std::string_view kFraming[] = {"TITLE", "JCAMPDX", "JCAMP-DX", "END"};
    std::vector<std::string> names;
    const auto at = [&](std::size_t i) { return static_cast<char>(bytes.data()[i]); };
    const auto add = [&](std::string name) {
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
            name.pop_back();
        if (!name.empty() &&
            std::find(std::begin(kFraming), std::end(kFraming), name) == std::end(kFraming)) {
            names.push_back(std::move(name));
        }
    };
    if (bytes.size() >= 2 && at(0) == '#' && at(1) == '#') {
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (at(i) != '#' || at(i + 1) != '#' || (i > 0 && at(i - 1) != '\n'))
                continue;
            std::size_t p = i;
            while (p < bytes.size() && (at(p) == '#' || at(p) == '$'))
                ++p;
            std::string name;
            while (p < bytes.size() && at(p) != '=' && at(p) != '\r' && at(p) != '\n')
                name += at(p++);
            add(std::move(name));
        }
    } else {
        for (std::size_t at28 = 0; bytes.has(at28, kRecordBytes); at28 += kRecordBytes)
            add(std::string(reinterpret_cast<const char*>(bytes.data()) + at28, kRecordKeyBytes));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Parameters a written set accounts for without a line of its own: the byte order and value type
// of the data (absent, they name the little-endian 32-bit integers written) and the frequency,
// which a processing file names "SF" or "SFO1".
constexpr std::string_view kAccountedFor[] = {"BYTORDA", "BYTORDP", "DTYPA", "DTYPP", "SF", "SFO1"};

// Whether writing bytes over path would replace one of the input's own parameter files and lose
// parameters of it that the bytes do not hold: the data beside it would then read otherwise (a
// spectrometer's acqus of 129 parameters cut to the 20 this family writes).
bool losesInputParameters(ConversionState& c, const std::string& path, ByteView bytes) {
    const auto own = std::find_if(c.inputParameterFiles.begin(), c.inputParameterFiles.end(),
                                  [&](const std::string& in) { return sameFile(in, path); });
    if (own == c.inputParameterFiles.end())
        return false;
    HostFile old;
    const std::int64_t size = old.open(path) ? old.size() : -1;
    if (size <= 0 || static_cast<std::uint64_t>(size) > c.heap().budget())
        return false;
    auto oldBytes = HeapArray<std::uint8_t>::allocate(c.heap(), static_cast<std::size_t>(size));
    if (!oldBytes || old.read(oldBytes.data(), oldBytes.size()) != size)
        return false;
    const std::vector<std::string> kept = parameterNames(bytes);
    for (const std::string& name : parameterNames(ByteView(oldBytes.data(), oldBytes.size()))) {
        if (!std::binary_search(kept.begin(), kept.end(), name) &&
            std::find(std::begin(kAccountedFor), std::end(kAccountedFor), name) ==
                std::end(kAccountedFor)) {
            return true;
        }
    }
    return false;
}

ExportStatus writeFile(ConversionState& c, const std::string& path, const std::uint8_t* bytes,
                       std::size_t n) {
    if (losesInputParameters(c, path, ByteView(bytes, n))) {
        clearSystemError();
        return c.outputFailed(ExportStatus::InputParametersLost, path);
    }
    const ExportStatus status = c.createOutput(ConversionState::Slot::First, path);
    return status != ExportStatus::Success ? status
                                           : c.writeOutput(ConversionState::Slot::First, bytes, n);
}

// A parameter file under its written name and, when there is one, under the name of its copy
// (for UXNMR a status file the readers would take in its place, so that the set describes the
// data it holds).
ExportStatus writeParamFile(ConversionState& c, const std::string& written, const std::string& copy,
                            const std::uint8_t* bytes, std::size_t n) {
    const ExportStatus status = writeFile(c, written, bytes, n);
    if (status != ExportStatus::Success || copy.empty())
        return status;
    return writeFile(c, copy, bytes, n);
}

// The text search: the first place where a line name begins (after its "#" characters) with
// keyword, letter case included; the position after the keyword, or nothing. Between places the
// search moves on to the next "##"; it ends when fewer than 3 bytes remain.
std::optional<std::size_t> findTextKeyword(ByteView text, std::string_view keyword) {
    const std::size_t size = text.size();
    const auto at = [&](std::size_t i) { return static_cast<char>(text.data()[i]); };
    std::size_t pos = 0;
    while (size - pos >= 3) {
        std::size_t p = pos;
        while (p < size && at(p) == '#')
            ++p;
        std::size_t k = 0;
        while (k < keyword.size() && p + k < size) {
            const char ch = at(p + k);
            if (ch == '=' || ch == ' ' || upperChar(ch) != upperChar(keyword[k]))
                break;
            ++k;
        }
        if (k == keyword.size() && k > 0 && std::memcmp(text.data() + p, keyword.data(), k) == 0)
            return p + k;
        std::size_t next = std::max(p, pos + 1);
        while (next + 1 < size && !(at(next) == '#' && at(next + 1) == '#'))
            ++next;
        if (next + 1 >= size)
            break;
        pos = next;
    }
    return std::nullopt;
}

// The number a value text stands for; 0 when it is not one.
double numberOf(const std::string& text) {
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
        return 0.0;
    return v;
}

void decodeRecord(ConversionState& c, ByteView header, const ParamDef& row) {
    const std::ptrdiff_t found = ConversionState::findKeyword(header, row.key, kRecordBytes);
    if (found < 0) {
        c.params.SetNumber(row.description, row.factor, ValueType::Single);
        return;
    }
    // A record cut short by the end of the file reads its missing value bytes as zero.
    std::array<std::uint8_t, kRecordValueBytes> value{};
    const std::size_t from = static_cast<std::size_t>(found) + kRecordValueOffset;
    if (from < header.size())
        std::memcpy(value.data(), header.data() + from,
                    std::min(value.size(), header.size() - from));
    c.params.Set(ByteView(value.data(), value.size()), row.description, row.type);
    if (row.description == param::kOffsetHz) {
        const auto stored = decodeStored(row.type, ByteView(value.data(), value.size()));
        setOffsetFromPpm(c.params, stored.value_or(0.0));
    }
}

void decodeTextLine(ConversionState& c, ByteView header, const ParamDef& row) {
    const auto found = findTextKeyword(header, row.key);
    if (!found) {
        c.params.SetNumber(row.description, row.factor, ValueType::Single);
        return;
    }
    const double v = numberOf(jcampNumberText(header, *found));
    c.params.SetNumber(row.description, v, ValueType::Double);
    if (row.description == param::kOffsetHz)
        setOffsetFromPpm(c.params, v);
}

void encodeRecord(ConversionState& c, const ParamDef& row, std::size_t rowIndex) {
    const std::span<std::uint8_t> header = c.header();
    const std::size_t p = c.headerPosition;
    if (p > header.size() || header.size() - p < kRecordBytes)
        return;
    std::uint8_t* record = header.data() + p;
    std::memcpy(record, row.key.data(), std::min(row.key.size(), kRecordKeyBytes));
    const auto value = header.subspan(p + kRecordValueOffset, kRecordValueBytes);
    if (!c.params.Get(row.description, row.type, value)) {
        // The list gains the default.
        c.params.SetNumber(row.description, row.factor, ValueType::Single);
        c.params.Get(row.description, row.type, value);
    }
    if (row.description == param::kOffsetHz)
        storeLeF32(value.data(), toFloat32(offsetPpm(c.params)));
    if (row.description == kInternalFlag) {
        // The first record holds the number of records of its file, the last one 0 or 1.
        storeLe32(value.data(), static_cast<std::uint32_t>(nearestInt32(row.factor).value_or(0)));
    }
    record[kRecordWidthOffset] = static_cast<std::uint8_t>(storedWidth(row.type));
    record[kRecordGroupOffset] = rowIndex <= kBinaryAcquisitionRows ? 2 : 4;
    record[kRecordKindOffset] = static_cast<std::uint8_t>(row.width & 0xFF);
    c.headerPosition = p + kRecordBytes;
}

std::string valueText(const ConversionState& c, const ParamDef& row) {
    if (row.type == ValueType::String) {
        if (row.description != kNucleusName)
            return std::string(c.params.Text(row.description).value_or("<>"));
        return "<" + (c.nucleus.empty() ? std::string("off") : c.nucleus) + ">";
    }
    const bool real = row.type == ValueType::Single || row.type == ValueType::Double;
    const auto listed = c.params.Number(row.description);
    double v = listed.value_or(static_cast<double>(row.factor));
    // The left end in PPM keeps 6 decimals: one would move the axis by up to 0.05 ppm.
    bool sixDecimals = row.type == ValueType::Double;
    if (row.description == param::kOffsetHz && listed) {
        v = offsetPpm(c.params);
        sixDecimals = true;
    }
    char text[400];
    if (!real) {
        std::snprintf(text, sizeof text, "%d", nearestInt32(v).value_or(INT32_MIN));
    } else {
        std::snprintf(text, sizeof text, sixDecimals ? "%.6f" : "%.1f", v);
    }
    return text;
}

void encodeTextLine(ConversionState& c, const ParamDef& row, std::size_t rowIndex,
                    const UxnmrFamilyOperations::TextForm& form) {
    std::string line;
    if (isTitleRow(row.description)) {
        line = form.titleLines;
    } else {
        line = "##" + std::string(row.key) + "= ";
        if (row.description != kInternalFlag)
            line += valueText(c, row);
        line += form.lineEnd;
    }
    const std::span<std::uint8_t> header = c.header();
    const std::size_t p = c.headerPosition;
    if (p <= header.size() && line.size() <= header.size() - p) {
        std::memcpy(header.data() + p, line.data(), line.size());
        c.headerPosition = p + line.size();
    }
    if (rowIndex + 1 == form.acquisitionRows)
        c.firstPartLength = c.headerPosition;
}

// The text of the first line labelled exactly label ("##" label "=" at a line start), without
// the blanks around it; nothing when there is none.
std::optional<std::string> textValueOf(ByteView text, std::string_view label) {
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    const std::string start = "##" + std::string(label) + "=";
    for (std::size_t at = all.find(start); at != std::string_view::npos;
         at = all.find(start, at + 1)) {
        if (at != 0 && all[at - 1] != '\n' && all[at - 1] != '\r')
            continue;
        const std::size_t from = at + start.size();
        const std::size_t end = std::min(all.find_first_of("\r\n", from), all.size());
        std::string_view v = all.substr(from, end - from);
        while (!v.empty() && v.front() == ' ')
            v.remove_prefix(1);
        while (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        return std::string(v);
    }
    return std::nullopt;
}

// The nucleus of a text value "<1H>": letters and digits only, not "off"; empty otherwise.
std::string nucleusOf(const std::optional<std::string>& value) {
    if (!value || value->size() < 3 || value->front() != '<' || value->back() != '>')
        return {};
    const std::string inner = value->substr(1, value->size() - 2);
    if (inner.empty() || inner.size() > kMaxNucleusChars || equalsIgnoreCase(inner, "off"))
        return {};
    for (const char ch : inner) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')))
            return {};
    }
    return inner;
}

// Element index of the array record label of text ("##$P= (0..63)" and its values on the lines
// after); nothing when there is no such record, the index lies outside it or the value there is
// no number.
std::optional<double> arrayElement(std::string_view text, std::string_view label,
                                   std::size_t index) {
    for (const ParamRecord& r : parameterRecords(text)) {
        if (r.label != label || r.text.size() < 3 || r.text[2] != '$')
            continue;
        std::string_view v = r.value;
        const std::size_t close = v.find(')');
        if (v.empty() || v.front() != '(' || close == std::string_view::npos)
            return std::nullopt;
        v.remove_prefix(close + 1);
        for (std::size_t i = 0;; ++i) {
            const std::size_t from = v.find_first_not_of(" \t\r\n");
            if (from == std::string_view::npos)
                return std::nullopt;
            v.remove_prefix(from);
            const std::size_t end = std::min(v.find_first_of(" \t\r\n"), v.size());
            if (i == index) {
                double x = 0.0;
                const auto [ptr, ec] = std::from_chars(v.data(), v.data() + end, x);
                if (ec != std::errc() || ptr != v.data() + end || !std::isfinite(x))
                    return std::nullopt;
                return x;
            }
            v.remove_prefix(end);
        }
    }
    return std::nullopt;
}

// The pulse width and the recycle delay of today's acquisition files: the older "$PW" and "$RD"
// are there as 0 (or not at all), and the values are P1 and D1, element 1 of the "$P" (us) and
// "$D" (s) arrays. A file that states a legacy value keeps it.
void takeCurrentTimings(ConversionState& c, std::string_view acquisition) {
    struct Timing {
        std::string_view name, legacyLabel, arrayLabel;
    };
    constexpr Timing kTimings[] = {{param::kPulseWidth, "$PW", "P"},
                                   {param::kRecycleDelay, "$RD", "D"}};
    constexpr std::size_t kFirstElement = 1;
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(acquisition.data()),
                         acquisition.size());
    for (const Timing& t : kTimings) {
        const bool stated = textValueOf(bytes, t.legacyLabel).has_value();
        if (stated && c.params.Number(t.name).value_or(0.0) != 0.0)
            continue;
        if (const auto v = arrayElement(acquisition, t.arrayLabel, kFirstElement))
            c.params.SetNumber(t.name, *v);
    }
}

// The text values of the "##$" records of a parameter text, under their labels, into own.
void takeTexts(OwnParameters& own, std::string_view text) {
    for (const ParamRecord& r : parameterRecords(text)) {
        if (r.text.size() < 3 || r.text[2] != '$')
            continue;
        if (const auto t = parameterText(r.value))
            own.Text(r.label, *t);
    }
}

}  // namespace

std::optional<std::string> parameterText(std::string_view value) {
    value = value.substr(0, value.find_first_of("\r\n"));
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    double number = 0.0;
    if (value.empty() || value.front() == '(' ||
        std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc()) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string listedTextRecords(const ConversionState& c, std::span<const ParamDef> rows,
                              std::string_view lineEnd) {
    std::vector<std::string_view> held;
    for (const std::string_view file :
         {std::string_view(c.inputAcquisitionText), std::string_view(c.inputProcessingText)}) {
        for (const ParamRecord& r : parameterRecords(file))
            held.push_back(r.label);
    }
    std::string text;
    for (int i = 0; i < c.params.count(); ++i) {
        const ParamEntry& e = *c.params.entryAt(i);
        const auto named = [&](const ParamDef& row) {
            return row.key.size() == e.name.size() + 1 && row.key[0] == '$' &&
                   row.key.substr(1) == e.name;
        };
        if (!e.text || std::find(held.begin(), held.end(), e.name) != held.end() ||
            std::any_of(rows.begin(), rows.end(), named)) {
            continue;
        }
        text += "##$" + e.name + "= " + *e.text + std::string(lineEnd);
    }
    return text;
}

std::vector<ParamRecord> parameterRecords(std::string_view text) {
    std::vector<ParamRecord> records;
    std::size_t at = text.find("##");
    while (at != std::string_view::npos) {
        const std::size_t nextLine = text.find("\n##", at);
        const std::size_t next = nextLine == std::string_view::npos ? text.size() : nextLine + 1;
        const std::string_view record = text.substr(at, next - at);
        const std::size_t equals = std::min(record.find('='), record.size());
        std::string_view label = record.substr(2, equals - 2);
        if (!label.empty() && label.front() == '$')
            label.remove_prefix(1);
        std::string_view value = record.substr(std::min(equals + 1, record.size()));
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        while (!value.empty() &&
               (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        records.push_back({label, value, record});
        at = next < text.size() ? next : std::string_view::npos;
    }
    return records;
}

// The lines of a record with the line ends of today's files (LF; an input of older software has
// CR LF).
void appendRecord(std::string& text, std::string_view record) {
    for (const char ch : record) {
        if (ch != '\r')
            text += ch;
    }
    if (text.empty() || text.back() != '\n')
        text += '\n';
}

std::optional<double> parameterNumber(std::string_view text, std::string_view label) {
    const auto value =
        textValueOf(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    "$" + std::string(label));
    if (!value)
        return std::nullopt;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), v);
    if (value->empty() || ec != std::errc() || ptr != value->data() + value->size() ||
        !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::string UxnmrFamilyOperations::KeptText(const ConversionState&, std::string_view written,
                                            std::string_view, bool) const {
    return std::string(written);
}

std::size_t UxnmrFamilyOperations::HeaderSize() const {
    return twin_.encoding == Encoding::Records ? kRecordHeaderBytes
                                               : SelectDictionary().size() * kMaxTextLineBytes;
}

UxnmrFamilyOperations::TextForm UxnmrFamilyOperations::Text() const {
    return TextForm{kTitleLines, kJcampLineEnd, kTextAcquisitionRows};
}

std::span<const ParamDef> UxnmrFamilyOperations::SelectDictionary() const {
    return twin_.encoding == Encoding::Records ? uxnmrBinaryDictionary() : uxnmrTextDictionary();
}

std::size_t UxnmrFamilyOperations::RecordSize() const {
    return kRecordBytes;
}

void UxnmrFamilyOperations::DecodeParam(ConversionState& c, ByteView header,
                                        std::size_t row) const {
    const ParamDef& def = SelectDictionary()[row];
    if (twin_.encoding == Encoding::Records) {
        decodeRecord(c, header, def);
    } else {
        decodeTextLine(c, header, def);
    }
}

void UxnmrFamilyOperations::EncodeParam(ConversionState& c, std::size_t row) const {
    const ParamDef& def = SelectDictionary()[row];
    if (twin_.encoding == Encoding::Records) {
        encodeRecord(c, def, row);
    } else {
        encodeTextLine(c, def, row, Text());
    }
}

ExportStatus UxnmrFamilyOperations::ReadHeader(ConversionState& c) const {
    const ParamFiles files = InputParamFiles(c.inputParameterName, c.processed == 1);
    HostFile acquisition, processing;
    std::size_t acquisitionSize = 0, processingSize = 0;
    ExportStatus status = openSized(acquisition, files.acquisition, acquisitionSize);
    if (status != ExportStatus::Success)
        return status;
    c.inputParameterFiles.push_back(files.acquisition);
    if (c.processed == 1 || twin_.readsProcessingOfDecay) {
        status = openSized(processing, files.processing, processingSize);
        if (status == ExportStatus::Success)
            c.inputParameterFiles.push_back(files.processing);
        if (status != ExportStatus::Success) {
            // A decay does without its processing parameters; a processed spectrum does not.
            if (c.processed == 1)
                return status;
            processing.close();
            processingSize = 0;
        }
    }
    // Both files whole, as far as the heap allows.
    if (acquisitionSize > c.heap().budget() || processingSize > c.heap().budget())
        return ExportStatus::NoMemory;
    status = c.allocateHeader(acquisitionSize + processingSize);
    if (status != ExportStatus::Success)
        return status;
    const std::span<std::uint8_t> header = c.header();
    std::size_t got = 0;
    status = readInto(acquisition, header.first(acquisitionSize), got);
    if (status != ExportStatus::Success)
        return status;
    const std::size_t at =
        twin_.encoding == Encoding::Text ? got : got / kRecordBytes * kRecordBytes;
    std::size_t more = 0;
    status = readInto(processing, header.subspan(at, processingSize), more);
    if (status != ExportStatus::Success)
        return status;
    c.firstPartLength = at;
    SetHeaderBytes(c, at + more);
    return ExportStatus::Success;
}

ExportStatus UxnmrFamilyOperations::WriteHeader(ConversionState& c) const {
    const FileNames names = Names(c.outputParameterName);
    ParamFiles copies = ParamFileCopies(c.outputParameterName);
    // The readers take no processing file for a decay; one that is there stays as it is (it may
    // describe a processed spectrum beside it).
    if (c.processed != 1)
        copies.processing.clear();
    const std::uint8_t* header = c.header().data();
    if (twin_.encoding == Encoding::Records) {
        if (c.header().size() < kAcquisitionRecordBytes + kProcessingRecordBytes)
            return ExportStatus::NoMemory;
        const ExportStatus status = writeParamFile(c, names.writtenAcquisition, copies.acquisition,
                                                   header, kAcquisitionRecordBytes);
        if (status != ExportStatus::Success)
            return status;
        return writeParamFile(c, names.writtenProcessing, copies.processing,
                              header + kAcquisitionRecordBytes, kProcessingRecordBytes);
    }
    const auto text = [&](std::size_t from, std::size_t to) {
        return std::string_view(reinterpret_cast<const char*>(header) + from, to - from);
    };
    const std::string acquisition =
        KeptText(c, text(0, c.firstPartLength), c.inputAcquisitionText, true);
    const ExportStatus status = writeParamFile(
        c, names.writtenAcquisition, copies.acquisition,
        reinterpret_cast<const std::uint8_t*>(acquisition.data()), acquisition.size());
    if (status != ExportStatus::Success)
        return status;
    if (c.processed != 1 && !twin_.writesProcessingTextOfDecay)
        return ExportStatus::Success;
    const std::string processing =
        KeptText(c, text(c.firstPartLength, c.headerPosition), c.inputProcessingText, false);
    return writeParamFile(c, names.writtenProcessing, copies.processing,
                          reinterpret_cast<const std::uint8_t*>(processing.data()),
                          processing.size());
}

void UxnmrFamilyOperations::TakeAxis(ConversionState& c, ByteView header,
                                     std::optional<double> freq,
                                     std::optional<double> width) const {
    if (!freq && !width)
        return;
    if (freq)
        c.params.SetNumber(param::kSpecFreq, *freq);
    if (width)
        c.params.SetNumber(param::kWidthHz, *width);
    const std::span<const ParamDef> rows = SelectDictionary();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].description == param::kOffsetHz)
            DecodeParam(c, header, r);
    }
}

void UxnmrFamilyOperations::AdjustForInput(ConversionState& c, ByteView header) const {
    const bool text = twin_.encoding == Encoding::Text;
    const bool processed = c.processed == 1;
    const ReaderRoles roles = InputRoles(processed);
    // The readers tell a decay from a spectrum by its data file's extension.
    const std::string_view tag = processed ? kRealExtension : kFidExtension;
    const std::size_t split = std::min(c.firstPartLength, header.size());
    SpectrumHeader axis = SpectrumHeader::zero();
    ParamFindings found;
    std::int32_t acquired = 0;
    readParamBytes(header.sub(0, split), c.inputParameterName, text, roles.acquisition, tag,
                   acquired, axis, found);
    if (processed) {
        readParamBytes(header.sub(split, header.size() - split), c.inputParameterName, text,
                       roles.processing, tag, acquired, axis, found);
    }
    TakeSampleForm(c, found);
    TakeAxis(c, header, found.freq ? std::optional<double>(axis.specFreq) : std::nullopt,
             found.width ? std::optional<double>(axis.widthHz) : std::nullopt);
    if (text) {
        const ByteView acquisition = header.sub(0, split);
        const ByteView processing = header.sub(split, header.size() - split);
        c.nucleus = nucleusOf(textValueOf(acquisition, "$NUC1"));
        if (c.nucleus.empty())
            c.nucleus = nucleusOf(textValueOf(acquisition, "$NUCLEUS"));
        c.inputAcquisitionText.assign(reinterpret_cast<const char*>(acquisition.data()),
                                      acquisition.size());
        if (processed) {
            c.inputProcessingText.assign(reinterpret_cast<const char*>(processing.data()),
                                         processing.size());
        }
        takeCurrentTimings(c, c.inputAcquisitionText);
        // The texts, the acquisition file's first; a writer of text files keeps them from the
        // files as read, the list carries them to the parameter window.
        OwnParameters own(c.params);
        takeTexts(own, c.inputAcquisitionText);
        takeTexts(own, c.inputProcessingText);
    }
}

bool UxnmrFamilyOperations::SizeCountsPairs(const ConversionState& c) const {
    return c.processed == 1;
}

namespace {

// A part of a processed spectrum is a whole spectrum of its own: the plot strip covers all of
// it, and the region of the automatic baseline correction ("ABSF1" the left end, "ABSF2" the
// right end, PPM) is cut to it, or is all of it where the old region lies outside.
void fitProcessingToPart(ParamList& p) {
    constexpr ValueType kInt = ValueType::LongInt;
    if (const auto size = p.Number(param::kSize, kInt))
        p.UpdateNumber("STSI", *size, kInt);
    p.UpdateNumber("STSR", 0.0, kInt);
    const auto freq = p.Number(param::kSpecFreq);
    const auto right = p.Number(param::kOffsetHz);
    const auto width = p.Number(param::kWidthHz);
    if (!freq || !right || !width || !(std::fabs(*freq) > 0.0))
        return;
    const double rightPpm = *right / *freq;
    const double leftPpm = (*right + *width) / *freq;
    const auto absf1 = p.Number("ABSF1", ValueType::Single);
    const auto absf2 = p.Number("ABSF2", ValueType::Single);
    if (!absf1 || !absf2)
        return;
    double left = std::min(*absf1, leftPpm);
    double rightEnd = std::max(*absf2, rightPpm);
    if (!(left > rightEnd)) {
        left = leftPpm;
        rightEnd = rightPpm;
    }
    p.UpdateNumber("ABSF1", left, ValueType::Single);
    p.UpdateNumber("ABSF2", rightEnd, ValueType::Single);
}

}  // namespace

void UxnmrFamilyOperations::AdjustForOutput(ConversionState& c) const {
    constexpr ValueType kInt = ValueType::LongInt;
    // The list counts values; the files count points.
    if (const auto size = c.params.Number(param::kSize, kInt))
        c.params.UpdateNumber(param::kSize, std::trunc(*size / 2.0), kInt);
    c.params.UpdateNumber(param::kAcquisitionMode, twin_.outputAcquisitionMode, kInt);
    if (c.rangeIsPart)
        fitProcessingToPart(c.params);
}

}  // namespace qolmar
