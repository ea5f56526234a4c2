/*
 * Keeps named values in name order by binary search, so lookups, replacements and insertions all
 * start from the position Find returns. Writes end in put, which either overwrites the entry found
 * or inserts at that position, and this keeps names unique and sorted. Numbers travel through
 * stored bytes: SetNumber encodes, Set decodes, and the list holds what the type could represent.
 * OwnParameters stands in front of a list and lets a label through only after admits has checked
 * and counted it.
 */
#include "convert/ParamList.h"

#include <algorithm>
#include <array>
#include <utility>

#include "convert/ParamValue.h"

namespace qolmar {

namespace {

std::string_view cut(std::string_view name) {
    return name.substr(0, ParamList::kNameLength);
}

}  // namespace

ParamList::Position ParamList::Find(std::string_view name) const {
    name = cut(name);
    // std::string_view compares char by char as unsigned codes, a prefix first.
    int low = 0, high = count();
    // Entries below low are smaller than name, and those from high on are not. With "a", "c", "e"
    // and name "d", mid 1 moves low to 2, then mid 2 moves high to 2: the result is index 2, not
    // found.
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (std::string_view(entries_.at(mid)->name) < name) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    // When every name is smaller, low equals count(), so the bound is tested before the entry is
    // read.
    const bool found = low < count() && entries_.at(low)->name == name;
    return {low, found};
}

void ParamList::put(std::string_view name, double value, std::optional<std::string> text) {
    // Find cuts only its own copy. An uncut name inserted here would never equal a searched one.
    name = cut(name);
    const Position at = Find(name);
    if (at.found) {
        ParamEntry& entry = *entries_.at(at.index);
        entry.value = value;
        entry.text = std::move(text);
    } else {
        entries_.insertAt(at.index, ParamEntry{std::string(name), value, std::move(text)});
    }
}

void ParamList::Set(ByteView stored, std::string_view name, ValueType type) {
    if (const auto value = decodeStored(type, stored))
        put(name, *value, std::nullopt);
}

void ParamList::SetText(std::string_view name, std::string_view text) {
    put(name, 0.0, std::string(text.substr(0, kTextLength)));
}

std::optional<std::string_view> ParamList::Text(std::string_view name) const {
    const Position at = Find(name);
    if (!at.found || !entries_.at(at.index)->text)
        return std::nullopt;
    return std::string_view(*entries_.at(at.index)->text);
}

void ParamList::Update(std::string_view name, ValueType type, ByteView stored) {
    if (Find(name).found)
        Set(stored, name, type);
}

bool ParamList::Get(std::string_view name, ValueType type, std::span<std::uint8_t> target) const {
    const Position at = Find(name);
    if (!at.found || entries_.at(at.index)->text)
        return false;
    return encodeStored(type, entries_.at(at.index)->value, target);
}

void ParamList::GetAt(int index, ValueType type, std::string& name, std::size_t maxLength,
                      std::span<std::uint8_t> value) const {
    const ParamEntry* entry = entryAt(index);
    if (entry == nullptr)
        return;
    // The name is delivered even when the entry holds a text or value is too short for the number.
    name = entry->name.substr(0, maxLength);
    if (!entry->text)
        encodeStored(type, entry->value, value);
}

void ParamList::SetNumber(std::string_view name, double x, ValueType type) {
    std::array<std::uint8_t, kMaxStoredBytes> stored{};
    // The whole buffer is passed on, and decodeStored reads just the width of type. As a LongInt,
    // 2.5 is held as 2.
    if (encodeStored(type, x, stored))
        Set(ByteView(stored.data(), stored.size()), name, type);
}

void ParamList::UpdateNumber(std::string_view name, double x, ValueType type) {
    if (Find(name).found)
        SetNumber(name, x, type);
}

std::optional<double> ParamList::Number(std::string_view name, ValueType type) const {
    std::array<std::uint8_t, kMaxStoredBytes> stored{};
    if (!Get(name, type, stored))
        return std::nullopt;
    return decodeStored(type, ByteView(stored.data(), stored.size()));
}

const ParamEntry* ParamList::entryAt(int i) const {
    if (count() == 0)
        return nullptr;
    // The empty list has returned by now; otherwise the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    return entries_.at(std::clamp(i, 0, count() - 1));
}

bool OwnParameters::admits(std::string_view name) {
    // A label cut to a name would name another parameter in the files written.
    if (name.size() > ParamList::kNameLength || list_.Find(name).found ||
        entered_ >= list_.capacity() - ParamList::kSystemNames) {
        return false;
    }
    // Counted per OwnParameters object, not per list: with a capacity of 200 and 110 names
    // reserved, 90 labels pass.
    ++entered_;
    return true;
}

void OwnParameters::Number(std::string_view name, double x) {
    if (admits(name))
        list_.SetNumber(name, x);
}

void OwnParameters::Text(std::string_view name, std::string_view text) {
    // The length is tested first because admits counts the label, and an overlong text must not
    // use up a place.
    if (text.size() <= ParamList::kTextLength && admits(name))
        list_.SetText(name, text);
}

}  // namespace qolmar
