#include "formats/uxnmr/ParamReaders.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "common/ByteOrder.h"
#include "common/Numeric.h"
#include "common/TextCase.h"
#include "formats/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

// Only the first 12 characters of a label count.
constexpr std::size_t kLabelChars = 12;

// The whole parameter file in a budgeted buffer.
struct FileBytes {
    HeapArray<std::uint8_t> data;
    std::size_t size = 0;
    ByteView view() const { return ByteView(data.data(), size); }
};

ReadStatus readWholeFile(Spectrum& spectrum, std::string_view path, FileBytes& out) {
    HostFile file;
    if (!file.open(path))
        return ReadStatus::IoError;
    const std::int64_t size = file.size();
    if (size < 0)
        return ReadStatus::IoError;
    if (size == 0)
        return ReadStatus::Success;
    const auto bytes = static_cast<std::uint64_t>(size);
    if (bytes > SIZE_MAX || !spectrum.hasRoomFor(static_cast<std::size_t>(bytes))) {
        return ReadStatus::NoMemory;
    }
    out.data = HeapArray<std::uint8_t>::allocate(spectrum.heap(), static_cast<std::size_t>(bytes));
    if (!out.data)
        return ReadStatus::NoMemory;
    out.size = static_cast<std::size_t>(bytes);
    if (file.read(out.data.data(), out.size) != static_cast<std::int64_t>(out.size)) {
        return ReadStatus::IoError;
    }
    return ReadStatus::Success;
}

// A source of raw values by key, for one file.
class RecordFile {
  public:
    explicit RecordFile(ByteView bytes) : bytes_(bytes) {}

    // The value bytes of the first record whose 8-byte key is key padded with zero bytes.
    std::optional<ByteView> find(std::string_view key, std::size_t width) const {
        std::uint8_t padded[kRecordKeyBytes] = {};
        std::memcpy(padded, key.data(), std::min(key.size(), kRecordKeyBytes));
        for (std::size_t at = 0; bytes_.has(at, kRecordBytes); at += kRecordBytes) {
            if (std::memcmp(bytes_.data() + at, padded, kRecordKeyBytes) == 0) {
                return bytes_.sub(at + kRecordValueOffset, width);
            }
        }
        return std::nullopt;
    }
    std::optional<double> f64(std::string_view key) const {
        const auto v = find(key, 8);
        return v ? std::optional<double>(loadLeF64(v->data())) : std::nullopt;
    }
    std::optional<std::int32_t> i32(std::string_view key) const {
        const auto v = find(key, 4);
        return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(loadLe32(v->data())))
                 : std::nullopt;
    }
    std::optional<MalformedValue> malformedI32(std::string_view) const { return std::nullopt; }
    std::optional<float> f32(std::string_view key) const {
        const auto v = find(key, 4);
        return v ? std::optional<float>(loadLeF32(v->data())) : std::nullopt;
    }

  private:
    ByteView bytes_;
};

// The keys of one kind of parameter file. The processed width and the axis frequency, where a
// table has them, are taken before the width and the frequency; the byte order and sample type
// of the data file are looked up only where a table names them.
struct Keys {
    std::string_view width, points, size, freq, offset;
    std::string_view processedWidth = {}, axisFreq = {};
    std::string_view byteOrder = {}, sampleType = {};

    std::array<std::string_view, 9> all() const {
        return {width, points, size, freq, offset, processedWidth, axisFreq, byteOrder, sampleType};
    }
};

class TextFile {
  public:
    // The records of the keys are found in one pass: a load asks a dozen labels, most of them
    // absent, and a scan of the whole file for each costs more than reading it.
    TextFile(ByteView bytes, const Keys& keys) : bytes_(bytes) {
        const auto wanted = keys.all();
        for (std::size_t i = 0; i < wanted.size(); ++i)
            records_[i].key = wanted[i];
        const std::size_t size = bytes_.size();
        if (size < 4)
            return;
        const std::size_t stop = size - 3;
        const std::string_view text(reinterpret_cast<const char*>(bytes_.data()), size);
        std::size_t pos = 0;
        while (pos < stop) {
            // The label: after the '#'s, up to the first '=' or blank; only 12 characters count.
            std::size_t p = pos;
            while (p < size && at(p) == '#')
                ++p;
            const std::size_t labelStart = p;
            while (p < size && at(p) != '=' && at(p) != ' ')
                ++p;
            const std::string_view label =
                text.substr(labelStart, std::min(p - labelStart, kLabelChars));
            while (p < size && at(p) == ' ')
                ++p;
            for (KeyRecords& record : records_) {
                if (!record.key.empty() && record.key == label && !record.second) {
                    (record.first ? record.second : record.first) = p;
                    break;
                }
            }
            // On to the next "##", always moving forward.
            pos = p > pos ? p : pos + 1;
            pos = std::min(text.find("##", pos), stop);
        }
    }

    std::optional<double> f64(std::string_view key) const {
        const std::string text = valueText(key);
        double v = 0;
        if (!parseAll(text, v))
            return std::nullopt;
        return v;
    }
    std::optional<std::int32_t> i32(std::string_view key) const {
        const std::string text = valueText(key);
        std::int64_t v = 0;
        if (!parseAll(text, v) || v < INT32_MIN || v > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    // The value of key when the file has one that is no 32-bit whole number ("lots",
    // "32768.5", "4294967296"), with what is wrong with it; nothing otherwise.
    std::optional<MalformedValue> malformedI32(std::string_view key) const {
        const auto found = valuePosition(key);
        if (!found)
            return std::nullopt;
        // A second record of the key with another value leaves the size in doubt.
        if (const auto again = secondValuePosition(key)) {
            const std::string one = lineValue(*found), two = lineValue(*again);
            if (one != two)
                return MalformedValue{one + " and " + two, "given twice with different values"};
        }
        if (i32(key))
            return std::nullopt;
        MalformedValue bad{rawText(key), "not a whole number"};
        const std::string_view digits(bad.text);
        const std::size_t first = digits.starts_with('-') ? 1 : 0;
        if (digits.size() > first &&
            digits.find_first_not_of("0123456789", first) == std::string_view::npos) {
            bad.reason = "beyond the 32-bit range of a size";
        }
        return bad;
    }
    std::optional<float> f32(std::string_view key) const {
        const auto v = f64(key);
        if (!v || !fitsFloat32(*v))
            return std::nullopt;
        return static_cast<float>(*v);
    }

  private:
    char at(std::size_t i) const { return static_cast<char>(bytes_.data()[i]); }

    // The value of the first record labelled key as it stands, up to the end of its line
    // without surrounding blanks; "" when there is none.
    std::string rawText(std::string_view key) const {
        const auto p = valuePosition(key);
        if (!p)
            return {};
        return lineValue(*p);
    }

    // The value that begins at p, up to the end of its line without surrounding blanks.
    std::string lineValue(std::size_t p) const {
        std::size_t from = p, to = p;
        while (from < bytes_.size() && (at(from) == '=' || at(from) == ' '))
            ++from;
        to = from;
        while (to < bytes_.size() && at(to) != '\r' && at(to) != '\n')
            ++to;
        while (to > from && at(to - 1) == ' ')
            --to;
        return std::string(reinterpret_cast<const char*>(bytes_.data()) + from, to - from);
    }

    // The number text of the first record labelled key, or "" when there is none.
    std::string valueText(std::string_view key) const {
        const auto p = valuePosition(key);
        return p ? numberAt(*p) : std::string();
    }

    // Where the value of the first record labelled key begins.
    std::optional<std::size_t> valuePosition(std::string_view key) const {
        const KeyRecords* record = recordsOf(key);
        return record != nullptr ? record->first : std::nullopt;
    }

    // Where the value of the second record labelled key begins.
    std::optional<std::size_t> secondValuePosition(std::string_view key) const {
        const KeyRecords* record = recordsOf(key);
        return record != nullptr ? record->second : std::nullopt;
    }

    struct KeyRecords {
        std::string_view key;
        std::optional<std::size_t> first, second;  // where their values begin
    };

    const KeyRecords* recordsOf(std::string_view key) const {
        for (const KeyRecords& record : records_) {
            if (!record.key.empty() && record.key == key)
                return &record;
        }
        return nullptr;
    }

    std::string numberAt(std::size_t p) const { return jcampNumberText(bytes_, p); }

    template <typename T>
    static bool parseAll(const std::string& text, T& value) {
        if (text.empty())
            return false;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end &&
               (!std::is_floating_point_v<T> || std::isfinite(value));
    }

    ByteView bytes_;
    std::array<KeyRecords, 9> records_;
};

constexpr Keys kRecordKeys{"SW_h", "TD", "SI", "SF", "OFFSET"};
constexpr Keys kTextKeys{"$SW_h", "$TD", "$SI", "$SFO1", "$OFFSET"};
constexpr Keys kFidAcquisitionRecords{"SW_h", "TD", "SI",      "SF",   "OFFSET",
                                      {},     {},   "BYTORDA", "DTYPA"};
constexpr Keys kFidAcquisitionText{"$SW_h", "$TD", "$SI",      "$SFO1", "$OFFSET",
                                   {},      {},    "$BYTORDA", "$DTYPA"};
constexpr Keys kProcessingRecords{"SW_h", "TD", "SI",      "SF",   "OFFSET",
                                  "SW_p", "SF", "BYTORDP", "DTYPP"};
constexpr Keys kProcessingText{"$SW_h", "$TD", "$SI",      "$SFO1", "$OFFSET",
                               "$SW_p", "$SF", "$BYTORDP", "$DTYPP"};

const Keys& keysFor(ParamRole role, bool text) {
    switch (role) {
        case ParamRole::UxnmrFidAcquisition:
            return text ? kFidAcquisitionText : kFidAcquisitionRecords;
        case ParamRole::UxnmrProcessing:
            return text ? kProcessingText : kProcessingRecords;
        case ParamRole::WinnmrFile:
        case ParamRole::UxnmrSpectrumAcquisition:
            break;
    }
    return text ? kTextKeys : kRecordKeys;
}

// The first of the keys (an empty one is skipped) that the file holds, with its value.
template <typename T, typename Lookup>
std::optional<T> firstOf(std::string_view preferred, std::string_view key, std::string_view& from,
                         Lookup lookup) {
    for (const std::string_view k : {preferred, key}) {
        if (k.empty())
            continue;
        if (const std::optional<T> v = lookup(k)) {
            from = k;
            return v;
        }
    }
    return std::nullopt;
}

template <typename Source>
void applyKeys(const Source& source, const Keys& keys, std::string_view file,
               std::int32_t& acquiredPoints, SpectrumHeader& h, ParamFindings& found) {
    const auto noteSource = [file](ParamSource& into, std::string_view key) {
        into.key = std::string(key);
        into.file = std::string(file);
    };
    const auto f64 = [&source](std::string_view k) { return source.f64(k); };
    std::string_view key;
    if (const auto v = firstOf<double>(keys.processedWidth, keys.width, key, f64)) {
        h.widthHz = *v;
        noteSource(found.width, key);
    }
    if (const auto v = source.i32(keys.points)) {
        acquiredPoints = *v;
        noteSource(found.size, keys.points);
    }
    h.size = acquiredPoints;
    if (const auto v = source.i32(keys.size)) {
        h.size = *v;
        noteSource(found.size, keys.size);
    }
    // A size that is there but no number is named, not taken for a missing one.
    for (const std::string_view k : {keys.points, keys.size}) {
        if (found.malformed.key.empty()) {
            if (const auto bad = source.malformedI32(k)) {
                noteSource(found.malformed, k);
                found.malformedValue = *bad;
            }
        }
    }
    if (const auto v = firstOf<double>(keys.axisFreq, keys.freq, key, f64)) {
        h.specFreq = *v;
        noteSource(found.freq, key);
    }
    float offsetPpm = 0.0f;
    if (const auto v = source.f32(keys.offset)) {
        offsetPpm = *v;
        noteSource(found.offset, keys.offset);
    }
    if (const auto v = keys.byteOrder.empty() ? std::nullopt : source.i32(keys.byteOrder)) {
        found.byteOrder = *v;
        noteSource(found.byteOrderSource, keys.byteOrder);
    }
    if (const auto v = keys.sampleType.empty() ? std::nullopt : source.i32(keys.sampleType)) {
        found.sampleType = *v;
        noteSource(found.sampleTypeSource, keys.sampleType);
    }
    // What a check names when a value never came: the width of the first file, the size of
    // the last (a fid's TD, a processed spectrum's SI).
    if (found.widthLookedFor.key.empty())
        noteSource(found.widthLookedFor, keys.width);
    noteSource(found.sizeLookedFor, h.ftDone == 0 ? keys.points : keys.size);
    if (h.size != 1)
        h.hzPerPoint = h.widthHz / (static_cast<double>(h.size) - 1.0);
    h.offsetHz = static_cast<double>(offsetPpm) * h.specFreq - h.widthHz;
}

}  // namespace

void readParamBytes(ByteView bytes, std::string_view file, bool text, ParamRole role,
                    std::string_view dataTag, std::int32_t& acquiredPoints, SpectrumHeader& header,
                    ParamFindings& found) {
    const Keys& keys = keysFor(role, text);
    header.ftDone = isFidTag(dataTag) ? 0 : 1;
    header.dataType = 1;
    if (text) {
        applyKeys(TextFile(bytes, keys), keys, file, acquiredPoints, header, found);
    } else {
        applyKeys(RecordFile(bytes), keys, file, acquiredPoints, header, found);
    }
}

ReadStatus readParamFile(Spectrum& spectrum, std::string_view paramPath, bool text, ParamRole role,
                         std::string_view dataTag, SpectrumHeader& header, ParamFindings& found) {
    FileBytes file;
    const ReadStatus status = readWholeFile(spectrum, paramPath, file);
    if (status != ReadStatus::Success)
        return status;
    readParamBytes(file.view(), paramPath, text, role, dataTag, spectrum.acquiredPoints, header,
                   found);
    return ReadStatus::Success;
}

std::optional<SampleForm> sampleFormOf(const ParamFindings& found) {
    const std::optional<ByteOrder> order = byteOrderOfCode(found.byteOrder);
    const std::optional<SampleType> type = sampleTypeOfCode(found.sampleType);
    if (!order || !type)
        return std::nullopt;
    return SampleForm{*order, *type};
}

ReadStatus readParamRecords(Spectrum& spectrum, std::string_view paramPath,
                            std::string_view dataTag, SpectrumHeader& header) {
    ParamFindings found;
    return readParamFile(spectrum, paramPath, false, ParamRole::WinnmrFile, dataTag, header, found);
}

ReadStatus readParamText(Spectrum& spectrum, std::string_view paramPath, std::string_view dataTag,
                         SpectrumHeader& header) {
    ParamFindings found;
    return readParamFile(spectrum, paramPath, true, ParamRole::WinnmrFile, dataTag, header, found);
}

ReadStatus checkParamHeader(LoadFrame& load, const SpectrumHeader& h, const ParamFindings& found) {
    if (!found.malformed.key.empty()) {
        LoadProblem bad;
        bad.kind = ProblemKind::ParameterInvalid;
        bad.parameter = found.malformed.key;
        bad.file = found.malformed.file;
        bad.value = found.malformedValue.text;
        bad.reason = found.malformedValue.reason;
        return load.fail(ReadStatus::InvalidFile, std::move(bad));
    }
    if (headerPasses(h))
        return ReadStatus::Success;
    LoadProblem missing;
    missing.kind = ProblemKind::ParameterMissing;
    if (!found.width) {
        missing.parameter = found.widthLookedFor.key;
        missing.file = found.widthLookedFor.file;
        return load.fail(ReadStatus::InvalidFile, std::move(missing));
    }
    if (!found.size && h.size == 0) {
        missing.parameter = found.sizeLookedFor.key;
        missing.file = found.sizeLookedFor.file;
        return load.fail(ReadStatus::InvalidFile, std::move(missing));
    }
    const HeaderFault fault = headerFault(h);
    if (fault == HeaderFault::Step && h.size > static_cast<std::int64_t>(kMaxSamples)) {
        // The width is not at fault: so many points leave any width too fine a step.
        LoadProblem big;
        big.kind = ProblemKind::ParameterInvalid;
        big.parameter = found.size.key;
        big.file = found.size.file;
        big.value = std::to_string(h.size);
        big.reason = "more points than a spectrum holds (" + std::to_string(kMaxSamples) + ")";
        return load.fail(ReadStatus::InvalidFile, std::move(big));
    }
    const HeaderNames names{found.size.key,  found.freq.key,  found.offset.key,
                            found.width.key, found.width.key, true};
    const ParamSource& culprit = fault == HeaderFault::Size || h.size == 1 ? found.size
                                 : fault == HeaderFault::SpecFreq          ? found.freq
                                 : fault == HeaderFault::Offset            ? found.offset
                                                                           : found.width;
    return load.invalidHeader(culprit.file, h, names);
}

}  // namespace qolmar
