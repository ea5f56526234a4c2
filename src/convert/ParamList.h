// The neutral form all parameters pass through between two file formats: named 64-bit float
// values kept sorted by name, at most 200 of them. The format operations move values between a
// file's stored forms (convert/ParamValue.h) and the list; the parameter window shows the list.
//
// Invariant: names are unique and in ascending order, compared byte by byte as unsigned
// character codes, a prefix before the longer name. Names are case-sensitive and at most 20
// characters; a longer name is cut to its first 20 wherever it enters an operation, so
// "internal flag" and "internal flag " (with a trailing blank) are two entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/ByteOrder.h"
#include "common/Collection.h"
#include "common/ValueType.h"

namespace qolmar {

struct ParamEntry {
    std::string name;
    double value = 0.0;
};

class ParamList {
  public:
    static constexpr int kCapacity = 200;
    static constexpr std::size_t kNameLength = 20;

    explicit ParamList(int capacity = kCapacity) : entries_(capacity) {}

    struct Position {
        int index = 0;       // the first entry whose name is not smaller, 0 .. count()
        bool found = false;  // that entry has exactly this name
    };
    Position Find(std::string_view name) const;

    // Converts the stored value of type and replaces the value of name, or inserts name where
    // Find places it. A full list drops the value; so does a stored value that is too short.
    void Set(ByteView stored, std::string_view name, ValueType type);
    // As Set, but only for a name that exists.
    void Update(std::string_view name, ValueType type, ByteView stored);
    // Writes the value of name in the stored form of type to target; false, and target
    // untouched, when the name does not exist (or target is too short for the form).
    bool Get(std::string_view name, ValueType type, std::span<std::uint8_t> target) const;
    // The name (cut to maxLength characters) and the stored form of the value of entry index,
    // index taken as the nearest valid one; nothing happens on an empty list.
    void GetAt(int index, ValueType type, std::string& name, std::size_t maxLength,
               std::span<std::uint8_t> value) const;
    int count() const { return entries_.count(); }
    int capacity() const { return entries_.capacity(); }

    // Set and Get of a number: x goes in as type would store it (so a LongInt is rounded), and
    // Number gives the value as type would store it, back as a number.
    void SetNumber(std::string_view name, double x, ValueType type = ValueType::Double);
    void UpdateNumber(std::string_view name, double x, ValueType type = ValueType::Double);
    std::optional<double> Number(std::string_view name, ValueType type = ValueType::Double) const;

    // Entry i, i clamped into 0 .. count() - 1; null on an empty list.
    const ParamEntry* entryAt(int i) const;
    // Releases every entry.
    void clear() { entries_.clear(); }

  private:
    Collection<ParamEntry> entries_;
};

}  // namespace qolmar
