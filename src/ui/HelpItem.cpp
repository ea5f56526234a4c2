/*
 * Converts help items between structs and packed bytes, one record at a time or as a whole file
 * image. Reading goes from readHelpIndex through helpItemSpan, which checks an item's place, to
 * decodeHelpItem, which checks the record inside that place. Building runs the other way:
 * buildHelpImage reserves the index, appends each record and fills in its offset. The functions
 * share no state, and bad input is reported through an empty optional, a false result or an error
 * code.
 */
#include "ui/HelpItem.h"

#include <algorithm>

namespace qolmar {

namespace {

// Items are reached by a seek on a signed 16-bit offset.
constexpr std::size_t kItemStartLimit = 32768;

bool isJustification(unsigned code) {
    return code <= 2;
}

}  // namespace

// The enums are checked as numbers because a cast can give them values outside their named ones,
// and such bits would spill into the neighbouring fields of the packed byte.
bool HelpItem::fitsRecord() const {
    return x <= kMaxCoordinate && y <= kMaxCoordinate &&
           isJustification(static_cast<unsigned>(hJustify)) &&
           isJustification(static_cast<unsigned>(vJustify)) && color <= kMaxColor &&
           font <= kMaxFont && size <= kMaxSize && static_cast<unsigned>(direction) <= 1 &&
           text.size() <= kMaxTextLength;
}

bool encodeHelpItem(const HelpItem& item, std::vector<std::uint8_t>& out) {
    if (!item.fitsRecord())
        return false;
    // The two 12-bit numbers share the middle byte: x = 0x123 and y = 0x456 become 0x23, 0x61,
    // 0x45.
    out.push_back(static_cast<std::uint8_t>(item.x & 0xFF));
    out.push_back(static_cast<std::uint8_t>((item.x >> 8) | ((item.y & 0x0F) << 4)));
    out.push_back(static_cast<std::uint8_t>(item.y >> 4));
    // Centre (1), Top (2) and colour 15 give 1 | 8 | 240 = 0xF9.
    out.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(item.hJustify) |
                                            (static_cast<unsigned>(item.vJustify) << 2) |
                                            (unsigned{item.color} << 4)));
    // Font 2, size 4 and Vertical give 2 | 32 | 128 = 0xA2.
    out.push_back(static_cast<std::uint8_t>(unsigned{item.font} | (unsigned{item.size} << 3) |
                                            (static_cast<unsigned>(item.direction) << 7)));
    out.push_back(static_cast<std::uint8_t>(item.text.size()));
    out.insert(out.end(), item.text.begin(), item.text.end());
    return true;
}

// The length byte may be read only once the six fixed bytes are known to be there; the second
// check then covers the text it announces.
std::optional<HelpItem> decodeHelpItem(ByteView bytes) {
    if (!bytes.has(0, HelpItem::kFixedBytes))
        return std::nullopt;
    const std::uint8_t* b = bytes.data();
    const std::size_t length = b[5];
    if (!bytes.has(HelpItem::kFixedBytes, length))
        return std::nullopt;
    const unsigned h = b[3] & 0x03u;
    const unsigned v = (b[3] >> 2) & 0x03u;
    if (!isJustification(h) || !isJustification(v))
        return std::nullopt;

    HelpItem item;
    // Reverses the packing: 0x23, 0x61, 0x45 give x = 0x23 | 0x100 = 0x123 and y = 6 | 0x450 =
    // 0x456.
    item.x = static_cast<std::uint16_t>(b[0] | ((b[1] & 0x0F) << 8));
    item.y = static_cast<std::uint16_t>((b[1] >> 4) | (b[2] << 4));
    item.hJustify = static_cast<HelpItem::HJustify>(h);
    item.vJustify = static_cast<HelpItem::VJustify>(v);
    item.color = static_cast<std::uint8_t>(b[3] >> 4);
    item.font = static_cast<std::uint8_t>(b[4] & 0x07);
    item.size = static_cast<std::uint8_t>((b[4] >> 3) & 0x0F);
    item.direction = static_cast<HelpItem::Direction>(b[4] >> 7);
    item.text.assign(reinterpret_cast<const char*>(b + HelpItem::kFixedBytes), length);
    return item;
}

std::optional<HelpIndex> readHelpIndex(ByteView image) {
    const std::optional<std::uint16_t> count = image.le16(0);
    if (!count)
        return std::nullopt;
    HelpIndex index;
    index.itemCount = *count;
    const std::size_t wanted = std::size_t{*count} + 1;
    // The count was read, so the image has at least 2 bytes and the subtraction cannot wrap. An
    // odd last byte is dropped: a count of 3 in a 7-byte image wants 4 entries and gets (7 - 2) /
    // 2 = 2.
    const std::size_t present = std::min(wanted, (image.size() - 2) / 2);
    index.offsets.reserve(present);
    for (std::size_t i = 0; i < present; ++i)
        index.offsets.push_back(*image.le16(2 + 2 * i));
    return index;
}

std::optional<HelpItemSpan> helpItemSpan(const HelpIndex& index, std::uint16_t k,
                                         std::size_t fileSize) {
    // Item k needs both offsets[k - 1] and offsets[k], so the second must exist too.
    if (k < 1 || k > index.itemCount || k >= index.offsets.size())
        return std::nullopt;
    const std::size_t start = index.offsets[k - 1];
    const std::size_t end = index.offsets[k];
    if (start < index.headerBytes() || start >= kItemStartLimit)
        return std::nullopt;
    // Testing the order first keeps end - start from wrapping. With N = 2 and offsets 8, 20, 31,
    // item 2 starts at 20 and has 11 bytes.
    if (end <= start || end > fileSize)
        return std::nullopt;
    return HelpItemSpan{start, end - start};
}

const HelpItem* HelpImage::item(std::size_t k) const {
    if (k < 1 || k > items.size() || !items[k - 1])
        return nullptr;
    return &*items[k - 1];
}

std::size_t HelpImage::unreadableCount() const {
    return static_cast<std::size_t>(std::count(items.begin(), items.end(), std::nullopt));
}

std::optional<HelpImage> readHelpImage(ByteView image) {
    std::optional<HelpIndex> index = readHelpIndex(image);
    if (!index)
        return std::nullopt;
    HelpImage result;
    result.index = std::move(*index);
    result.items.resize(result.index.itemCount);
    // k is wider than 16 bits so that the loop can end when N is 65535; a 16-bit counter would
    // wrap to 0.
    for (std::size_t k = 1; k <= result.index.itemCount; ++k) {
        const std::optional<HelpItemSpan> span =
            helpItemSpan(result.index, static_cast<std::uint16_t>(k), image.size());
        if (!span)
            continue;
        result.items[k - 1] = decodeHelpItem(image.sub(span->offset, span->size));
    }
    return result;
}

HelpBuild buildHelpImage(std::span<const HelpItem> items) {
    HelpBuild build;
    if (items.empty()) {
        build.error = HelpBuildError::NoItems;
        return build;
    }
    if (items.size() > 0xFFFF) {
        build.error = HelpBuildError::TooManyItems;
        return build;
    }
    const std::size_t count = items.size();
    // The index is reserved at its full size before any record, because the first offset depends
    // on it. Two items with texts of 5 and 0 bytes start at 8 and 19 and end at 25.
    std::vector<std::uint8_t> bytes(2 + 2 * (count + 1), 0);
    storeLe16(bytes.data(), static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = bytes.size();
        if (!items[i].fitsRecord()) {
            build.error = HelpBuildError::FieldRange;
        } else if (start >= kItemStartLimit) {
            build.error = HelpBuildError::StartTooFar;
        }
        if (build.error != HelpBuildError::None) {
            build.failedItem = i + 1;
            return build;
        }
        // The address is taken afresh for each item, since appending a record may move the buffer.
        storeLe16(bytes.data() + 2 + 2 * i, static_cast<std::uint16_t>(start));
        encodeHelpItem(items[i], bytes);
    }
    // The last item ends below 32768 + 261, so the end offset always fits 16 bits.
    storeLe16(bytes.data() + 2 + 2 * count, static_cast<std::uint16_t>(bytes.size()));
    build.bytes = std::move(bytes);
    return build;
}

}  // namespace qolmar
