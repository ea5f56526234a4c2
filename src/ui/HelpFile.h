// The help text store: "qolmar.hlp" (layout in HelpItem.h) opened once at start-up, its offset
// index kept in memory, and a range of its items loaded on demand and drawn into a view shifted
// by a scroll offset. Every message text and every line of the Help window is one item.
//
// The file is input like any other: an item is loaded only when the index gives it a sound place
// in the file (inside the file, ascending, starting below 32768 and after the index) and its
// record is whole (6 + L bytes within its place), names font 0 or 2 and justifications 0..2.
// Anything else leaves that item out; an item number the file does not hold loads nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/HostFile.h"
#include "ui/HelpItem.h"

namespace qolmar {

class Toolkit;
class View;

class HelpFile {
  public:
    explicit HelpFile(Toolkit& toolkit) : toolkit_(toolkit) {}
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    // Opens the file and reads its item count and index; the file stays open. False, and every
    // later Show draws nothing, when the file cannot be opened or not even its count is there;
    // an index cut short by the end of the file keeps the entries that are there.
    bool Open(std::string_view path);
    bool IsOpen() const { return index_.has_value(); }
    // N, as the file announces it (0 when it is not open).
    int ItemCount() const { return index_ ? index_->itemCount : 0; }

    // Releases the items loaded before and loads items first .. first + count - 1, with first
    // raised to 1 and the range cut at N (count below 1 counts as 1). An item that cannot be used
    // is left out (its entry empty); a read error stops the loading there. Nothing is loaded when
    // first is beyond N.
    void Load(int first, int count);
    // Draws the loaded items first .. first + count - 1 into view, each shifted left by xOffset
    // and up by yOffset, with the start clamped into the loaded range and count cut to it. An
    // item is drawn inside the view's rectangle (clipped there) and only when its shifted y is
    // above 0, y + its text height is within the view's height, and (bitmap font only) its x is
    // not negative.
    void DrawLoaded(const View& view, int xOffset, int yOffset, int first, int count);
    // Load, then DrawLoaded: what the message windows call with offsets 0 and one item.
    void Show(const View& view, int xOffset, int yOffset, int first, int count);

    int FirstLoaded() const { return firstLoaded_; }
    int LoadedCount() const { return static_cast<int>(items_.size()); }
    // Loaded item k, or null when it is not loaded or was left out.
    const HelpItem* Loaded(int k) const;

  private:
    void drawItem(const View& view, const HelpItem& item, int xOffset, int yOffset);

    Toolkit& toolkit_;
    HostFile file_;
    std::int64_t fileSize_ = 0;
    std::optional<HelpIndex> index_;
    std::vector<std::optional<HelpItem>> items_;
    int firstLoaded_ = 0;
};

}  // namespace qolmar
