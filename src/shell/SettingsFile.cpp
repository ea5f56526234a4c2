#include "shell/SettingsFile.h"

#include <array>

#include "platform/FileAccess.h"
#include "platform/HostDirectory.h"
#include "platform/ReplacementFile.h"
#include "shell/PlotView.h"
#include "shell/Settings.h"
#include "spectrum/Spectrum.h"

namespace qolmar {

namespace {

// The range each value of the file must lie in, in table order; for a string, its length.
struct Range {
    std::int64_t low;
    std::int64_t high;
};
constexpr std::array<Range, SettingsFile::kValueCount> kRanges = {{
    {0, kMaxColor},                                  // spectrum colour
    {0, kMaxColor},                                  // cursor colour
    {0, kMaxColor},                                  // scale colour
    {0, kMaxColor},                                  // mark colour
    {0, kMaxDelayMs},                                // mouse delay
    {0, kMaxDelayMs},                                // beep delay
    {0, SettingsFile::kMaxSortOrderName},            // sort order name
    {0, static_cast<int>(kLastExportStandard)},      // export standard: codes 0 to 10
    {0, 2},                                          // sort order code
    {kPlotTop, kPlotBottom},                         // axis row: the axis lies on a row of the plot
    {kAxisHz, kAxisPpm},                             // axis unit
    {0, static_cast<std::int64_t>(kMaxPathLength)},  // browsed directory
}};

}  // namespace

SettingsFile::SettingsFile(Spectrum& spectrum, Settings& settings)
    : sortOrderName_(sortOrderName(SortOrder::Name)) {
    table_ = {
        {ValueType::Color, &spectrum.spectrumColor}, {ValueType::Color, &settings.cursorColor},
        {ValueType::Color, &settings.scaleColor},    {ValueType::Color, &settings.markColor},
        {ValueType::Word, &settings.mouseDelay},     {ValueType::Word, &settings.beepDelay},
    };
    table_.push_back({ValueType::String, &sortOrderName_});
    table_.push_back({ValueType::ExportStandard, &settings.exportStandard});
    table_.push_back({ValueType::Byte, &sortOrderCode_});
    table_.push_back({ValueType::Word, &settings.axisRow});
    table_.push_back({ValueType::Byte, &settings.axisUnit});
    table_.push_back({ValueType::String, &directory});
}

std::vector<std::uint8_t> SettingsFile::Snapshot() const {
    return PackValues(configuration());
}

void SettingsFile::RestoreSnapshot(const std::vector<std::uint8_t>& snapshot) {
    UnpackValues(ByteView(snapshot.data(), snapshot.size()), configuration());
}

std::vector<std::uint8_t> SettingsFile::Serialise() const {
    return PackValues(table_);
}

bool SettingsFile::valuesInRange() const {
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const std::optional<std::int64_t> v = IntegerValue(table_[i]);
        if (!v || *v < kRanges[i].low || *v > kRanges[i].high)
            return false;
    }
    return true;
}

bool SettingsFile::Deserialise(ByteView bytes) {
    // The values are taken in place and checked there; refused ones are put back as they were.
    const std::vector<std::uint8_t> before = Serialise();
    const UnpackResult taken = UnpackValues(bytes, table_);
    if (taken.values == table_.size() && taken.bytes == bytes.size() && valuesInRange())
        return true;
    UnpackValues(ByteView(before.data(), before.size()), table_);
    return false;
}

SettingsFile::ReadResult SettingsFile::Read(const std::string& path, std::string* why) {
    const auto result = [why](ReadResult r, std::string_view reason) {
        if (why != nullptr)
            *why = reason;
        return r;
    };
    HostFile file;
    if (!file.open(path)) {
        const FileAccess access = fileAccess(path);
        if (access == FileAccess::Missing) {
            return entryExists(path)
                       ? result(ReadResult::Unreadable, "it is a link that leads to no file")
                       : result(ReadResult::NoFile, fileAccessText(access));
        }
        return result(ReadResult::Unreadable, fileAccessText(access));
    }
    // One byte more than the longest file tells a longer one from one that fits exactly.
    std::array<std::uint8_t, kMaxBytes + 1> buffer{};
    const std::int64_t got = file.read(buffer.data(), buffer.size());
    if (got < 0)
        return result(ReadResult::Unreadable, "it cannot be read");
    return Deserialise(ByteView(buffer.data(), static_cast<std::size_t>(got)))
               ? result(ReadResult::Taken, {})
               : result(ReadResult::Rejected,
                        "it is not a settings file or holds a value out of range");
}

bool SettingsFile::Write(const std::string& path) const {
    // A longer path would be cut in the file and bring the list back to another directory.
    if (path.empty() || directory.size() > kMaxPathLength)
        return false;
    const std::string folder = splitPath(path).dir;
    if (!folder.empty() && !directoryExists(folder) && !createDirectories(folder))
        return false;
    const std::vector<std::uint8_t> bytes = Serialise();
    ReplacementFile out;
    return out.create(path) && out.file().write(bytes.data(), bytes.size()) && out.finish() &&
           out.commit();
}

void SettingsFile::SetSortOrder(SortOrder order) {
    const auto code = static_cast<std::uint8_t>(order);
    sortOrderCode_ = code <= static_cast<std::uint8_t>(SortOrder::Extension) ? code : 0;
    sortOrderName_ = std::string(sortOrderName(static_cast<SortOrder>(sortOrderCode_)));
}

}  // namespace qolmar
