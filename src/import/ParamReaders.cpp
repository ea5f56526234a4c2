/*
 * Fills a spectrum header from one parameter file, held either as binary records or as labelled
 * text. The file is read whole into a buffer, and a source class wrapped around it looks values up
 * by key. RecordFile and TextFile offer the same f64, i32 and f32, so the template applyKeys
 * serves both with a different key table. Values go straight into the caller's header, so
 * successive calls on one header build on each other.
 */
#include "import/ParamReaders.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "common/ByteOrder.h"
#include "common/Numeric.h"
#include "common/TextCase.h"
#include "import/uxnmr/UxnmrLayout.h"
#include "platform/HostFile.h"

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

// Leaves the bytes in out. The buffer is charged to the spectrum's heap, and room is checked
// before it is allocated.
ReadStatus readWholeFile(Spectrum& spectrum, std::string_view path, FileBytes& out) {
    HostFile file;
    if (!file.open(path))
        return ReadStatus::IoError;
    const std::int64_t size = file.size();
    if (size < 0)
        return ReadStatus::IoError;
    // An empty file is a success with no bytes: the lookups then find nothing and applyKeys works
    // from what the header already holds.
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
    // Fewer bytes than the size reported is an error, so a partly read file is never searched.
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
        // Comparing all 8 bytes with zero padding makes the match exact: "SI" does not match a
        // longer key that begins with SI. A key over 8 characters would be cut.
        std::memcpy(padded, key.data(), std::min(key.size(), kRecordKeyBytes));
        // Steps by whole records from byte 0; a partial record at the end is not examined.
        for (std::size_t at = 0; bytes_.has(at, kRecordBytes); at += kRecordBytes) {
            if (std::memcmp(bytes_.data() + at, padded, kRecordKeyBytes) == 0) {
                // The loop has checked the whole record, so the value is inside the buffer as long
                // as its offset plus width fits in kRecordBytes.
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
    std::optional<float> f32(std::string_view key) const {
        const auto v = find(key, 4);
        return v ? std::optional<float>(loadLeF32(v->data())) : std::nullopt;
    }

  private:
    ByteView bytes_;
};

// Looks values up in text, scanning from the start for each key. A missing label and an unusable
// number both give nullopt, so callers cannot tell them apart.
class TextFile {
  public:
    explicit TextFile(ByteView bytes) : bytes_(bytes) {}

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
        // Parsed as 64 bits first, so that 3000000000 is refused by the range test instead of
        // being cut to 32 bits.
        if (!parseAll(text, v) || v < INT32_MIN || v > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    std::optional<float> f32(std::string_view key) const {
        const auto v = f64(key);
        if (!v || !fitsFloat32(*v))
            return std::nullopt;
        return static_cast<float>(*v);
    }

  private:
    char at(std::size_t i) const { return static_cast<char>(bytes_.data()[i]); }

    // The number text of the first record labelled key, or "" when there is none.
    std::string valueText(std::string_view key) const {
        const std::size_t size = bytes_.size();
        // Keeps size - 3 below from wrapping round, as the type is unsigned.
        if (size < 4)
            return {};
        const std::size_t stop = size - 3;
        std::size_t pos = 0;
        while (pos < stop) {
            // The label: after the '#'s, up to the first '=' or blank; only 12 characters count.
            std::size_t p = pos;
            while (p < size && at(p) == '#')
                ++p;
            std::string label;
            while (p < size && at(p) != '=' && at(p) != ' ') {
                // Further characters are skipped but not kept, so a key longer than 12 characters
                // could never match.
                if (label.size() < kLabelChars)
                    label += at(p);
                ++p;
            }
            while (p < size && at(p) == ' ')
                ++p;
            // For "##$SW_h= 5000" the label is "$SW_h" and p stands on the '=', not on the number;
            // numberAt has to start from there.
            if (label == key)
                return numberAt(p);
            // On to the next "##", always moving forward.
            pos = p > pos ? p : pos + 1;
            // Stopping 3 bytes before the end keeps at(pos + 1) inside the buffer.
            while (pos < stop && !(at(pos) == '#' && at(pos + 1) == '#'))
                ++pos;
        }
        return {};
    }

    std::string numberAt(std::size_t p) const { return jcampNumberText(bytes_, p); }

    template <typename T>
    static bool parseAll(const std::string& text, T& value) {
        if (text.empty())
            return false;
        const char* end = text.data() + text.size();
        // from_chars stops at the first character it cannot use, so ptr == end is what refuses
        // "12abc". It also accepts "inf" and "nan", hence the finite test for floating types.
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end &&
               (!std::is_floating_point_v<T> || std::isfinite(value));
    }

    ByteView bytes_;
};

struct Keys {
    std::string_view width, points, size, freq, offset;
};
constexpr Keys kRecordKeys{"SW_h", "TD", "SI", "SF", "OFFSET"};
// The frequency comes from a different parameter here: $SFO1 in text, SF in records.
constexpr Keys kTextKeys{"$SW_h", "$TD", "$SI", "$SFO1", "$OFFSET"};

// A key that is absent leaves the width, the point count or the frequency as it was, so a second
// file overrides just what it names. Size and offset are set anew on each call. The derived values
// come last because they need the final width, size and frequency.
template <typename Source>
void applyKeys(const Source& source, const Keys& keys, Spectrum& spectrum, SpectrumHeader& h) {
    if (const auto v = source.f64(keys.width))
        h.widthHz = *v;
    if (const auto v = source.i32(keys.points))
        spectrum.acquiredPoints = *v;
    // The point count stands in for the size until SI is found: TD 16384 with SI 8192 gives 8192,
    // without SI 16384.
    h.size = spectrum.acquiredPoints;
    if (const auto v = source.i32(keys.size))
        h.size = *v;
    if (const auto v = source.f64(keys.freq))
        h.specFreq = *v;
    // Starts at 0 on each call, so a file without the offset key gives offsetHz = -widthHz,
    // whatever an earlier file said.
    float offsetPpm = 0.0f;
    if (const auto v = source.f32(keys.offset))
        offsetPpm = *v;
    // There is one step fewer than points: 5000 Hz over 8192 points gives 5000 / 8191, about 0.61
    // Hz. Size 1 would divide by zero, so hzPerPoint then keeps its former value.
    if (h.size != 1)
        h.hzPerPoint = h.widthHz / (static_cast<double>(h.size) - 1.0);
    // Moves from the left edge to the right one: 10 ppm at a specFreq of 400 is 4000 Hz, and less
    // a width of 5000 Hz it is -1000 Hz.
    h.offsetHz = static_cast<double>(offsetPpm) * h.specFreq - h.widthHz;
}

// Source picks the file form and must go with the matching key table. A failed read returns before
// the header or the point count is touched.
template <typename Source>
ReadStatus readParams(Spectrum& spectrum, std::string_view paramPath, std::string_view dataTag,
                      SpectrumHeader& h, const Keys& keys) {
    // Has to outlive the Source built below, which holds a view of these bytes.
    FileBytes file;
    const ReadStatus status = readWholeFile(spectrum, paramPath, file);
    if (status != ReadStatus::Success)
        return status;
    // The data file's tag decides, not the parameter file: ".fid" in any letter case gives 0,
    // while ".1r" or an empty tag gives 1.
    h.ftDone = upper(dataTag.substr(0, 4)) == ".FID" ? 0 : 1;
    h.dataType = 1;
    applyKeys(Source(file.view()), keys, spectrum, h);
    return ReadStatus::Success;
}

}  // namespace

ReadStatus readParamRecords(Spectrum& spectrum, std::string_view paramPath,
                            std::string_view dataTag, SpectrumHeader& header) {
    return readParams<RecordFile>(spectrum, paramPath, dataTag, header, kRecordKeys);
}

ReadStatus readParamText(Spectrum& spectrum, std::string_view paramPath, std::string_view dataTag,
                         SpectrumHeader& header) {
    return readParams<TextFile>(spectrum, paramPath, dataTag, header, kTextKeys);
}

}  // namespace qolmar
