/*
 * Holds one contiguous range of help items in memory and paints it into a view. Open reads the
 * item count and the offset index and leaves the file open; Load finds each wanted item through
 * that index and replaces the range held before. DrawLoaded paints from memory alone, so scrolling
 * needs no file access. Slot j of items_ stands for item firstLoaded_ + j, and an empty slot marks
 * an item that was left out.
 */
#include "ui/HelpFile.h"

#include <algorithm>

#include "ui/Toolkit.h"
#include "ui/View.h"

namespace qolmar {

namespace {

// decodeHelpItem lets through font numbers up to 7, since the record has three bits for them; this
// narrows them to two.
bool usable(const HelpItem& item) {
    return item.font == kBitmapFont || item.font == kSmallFont;
}

}  // namespace

bool HelpFile::Open(std::string_view path) {
    items_.clear();
    firstLoaded_ = 0;
    index_.reset();
    file_.close();
    fileSize_ = 0;
    if (!file_.open(path))
        return false;
    fileSize_ = std::max<std::int64_t>(file_.size(), 0);
    std::uint8_t count[2];
    if (!file_.seek(0) || file_.read(count, 2) != 2)
        return false;
    // N items need N + 1 offsets, the last one ending item N: for N = 3 the header is 2 + 2 * 4 =
    // 10 bytes.
    const std::size_t entries = std::size_t{loadLe16(count)} + 1;
    std::vector<std::uint8_t> header(2 + 2 * entries);
    header[0] = count[0];
    header[1] = count[1];
    const std::int64_t got = file_.read(header.data() + 2, 2 * entries);
    // A short or failed read shrinks the buffer to what arrived, so the zero filling is not taken
    // for offsets.
    header.resize(2 + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    index_ = readHelpIndex(ByteView(header.data(), header.size()));
    return index_.has_value();
}

void HelpFile::Load(int first, int count) {
    items_.clear();
    firstLoaded_ = 0;
    if (!index_)
        return;
    const int n = index_->itemCount;
    first = std::max(first, 1);
    if (first > n)
        return;
    // The sum is formed in 64 bits so that a huge count cannot overflow int. With N = 100, first
    // 11 and count 184 give min(194, 100) = 100, hence 90 slots.
    const int last =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{first} + std::max(count, 1) - 1, n));
    firstLoaded_ = first;
    items_.resize(static_cast<std::size_t>(last - first + 1));
    std::vector<std::uint8_t> bytes;
    for (int k = first; k <= last; ++k) {
        const std::optional<HelpItemSpan> span = helpItemSpan(
            *index_, static_cast<std::uint16_t>(k), static_cast<std::size_t>(fileSize_));
        if (!span)
            continue;
        bytes.resize(span->size);
        if (!file_.seek(static_cast<std::int64_t>(span->offset)) ||
            file_.read(bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size())) {
            // The remaining slots stay empty, yet LoadedCount still includes them.
            break;
        }
        std::optional<HelpItem> item = decodeHelpItem(ByteView(bytes.data(), bytes.size()));
        if (item && usable(*item))
            items_[static_cast<std::size_t>(k - first)] = std::move(item);
    }
}

// The pointer refers into items_, so the next Load or Open ends its life.
const HelpItem* HelpFile::Loaded(int k) const {
    if (items_.empty() || k < firstLoaded_ || k - firstLoaded_ >= LoadedCount())
        return nullptr;
    const auto& item = items_[static_cast<std::size_t>(k - firstLoaded_)];
    return item ? &*item : nullptr;
}

void HelpFile::DrawLoaded(const View& view, int xOffset, int yOffset, int first, int count) {
    if (items_.empty())
        return;
    PointerHidden hidden(toolkit_.input());
    const int loaded = LoadedCount();
    // At least one slot exists here, which keeps both clamp ranges valid. With items 11 to 194
    // held, first 190 and count 10 give k = 179 and n = 5.
    const int k = std::clamp(first - firstLoaded_, 0, loaded - 1);
    const int n = std::clamp(count, 1, loaded - k);
    for (int j = k; j < k + n; ++j) {
        if (items_[static_cast<std::size_t>(j)])
            drawItem(view, *items_[static_cast<std::size_t>(j)], xOffset, yOffset);
    }
}

void HelpFile::Show(const View& view, int xOffset, int yOffset, int first, int count) {
    Load(first, count);
    DrawLoaded(view, xOffset, yOffset, first, count);
}

void HelpFile::drawItem(const View& view, const HelpItem& item, int xOffset, int yOffset) {
    Graphics& g = toolkit_.graphics();
    const int ax = view.AbsoluteX(), ay = view.AbsoluteY();
    // A view partly off the screen is clipped to the screen.
    const int left = std::max(ax, 0), top = std::max(ay, 0);
    const int right = std::min(ax + view.w - 1, Graphics::getMaxX());
    const int bottom = std::min(ay + view.h - 1, Graphics::getMaxY());
    if (left > right || top > bottom)
        return;
    g.setViewport(left, top, right, bottom, true);
    // Viewport coordinates start at the clipped corner, so the part cut off is subtracted: a view
    // at ax = -10 puts an item with x = 30 at 20, still 30 from the view's own edge.
    const int x = item.x - xOffset - (left - ax);
    const int y = item.y - yOffset - (top - ay);
    g.setTextJustify(static_cast<int>(item.hJustify), static_cast<int>(item.vJustify));
    g.setTextStyle(item.font, static_cast<int>(item.direction), item.size);
    g.setColor(item.color);
    const int shiftedY = item.y - yOffset;
    // textHeight depends on the style set above. In a view 176 high, shiftedY = 170 with a text
    // height of 8 gives 178, so the line is skipped whole.
    const bool skip = (item.x - xOffset < 0 && item.font == kBitmapFont) || shiftedY <= 0 ||
                      shiftedY + g.textHeight() > view.h;
    if (!skip)
        g.outTextXY(x, y, item.text);
    g.setViewport(0, 0, Graphics::getMaxX(), Graphics::getMaxY(), false);
}

}  // namespace qolmar
