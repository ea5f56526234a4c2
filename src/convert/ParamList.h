// The neutral form all parameters pass through between two file formats: named values kept
// sorted by name, at most 200 of them. A value is a 64-bit float or, for the text parameters of
// the JCAMP-DX forms, a text as they write it ("<zg30>" of "##$PULPROG= <zg30>", "no"), at most
// 255 characters; an entry holds one or the other, and setting a name replaces what it held. The
// format operations move numbers between a file's stored forms (convert/ParamValue.h) and the
// list; the families that store numbers only pass the texts by. The parameter window shows the
// list.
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
    double value = 0.0;               // a number's; 0 for a text
    std::optional<std::string> text;  // a text's; none for a number
};

class ParamList {
  public:
    static constexpr int kCapacity = 200;
    static constexpr std::size_t kNameLength = 20;
    static constexpr std::size_t kTextLength = 255;
    // The names the dictionaries and the derivations of a run give, with room to spare: 98
    // distinct ones of the legacy families and a few that today's writers derive. A file's own
    // parameters, which no dictionary names (its texts, a JCAMP-DX file's labels), take at most
    // the rest (OwnParameters).
    static constexpr int kSystemNames = 110;

    explicit ParamList(int capacity = kCapacity) : entries_(capacity) {}

    struct Position {
        int index = 0;       // the first entry whose name is not smaller, 0 .. count()
        bool found = false;  // that entry has exactly this name
    };
    Position Find(std::string_view name) const;

    // Converts the stored value of type and replaces the value of name, or inserts name where
    // Find places it. A full list drops the value; so does a stored value that is too short.
    // A text entry of that name becomes a number.
    void Set(ByteView stored, std::string_view name, ValueType type);
    // As Set, but only for a name that exists.
    void Update(std::string_view name, ValueType type, ByteView stored);
    // Writes the value of name in the stored form of type to target; false, and target
    // untouched, when the name does not exist or holds a text (or target is too short for the
    // form).
    bool Get(std::string_view name, ValueType type, std::span<std::uint8_t> target) const;
    // The name (cut to maxLength characters) and the stored form of the value of entry index,
    // index taken as the nearest valid one (a text entry leaves value untouched); nothing
    // happens on an empty list.
    void GetAt(int index, ValueType type, std::string& name, std::size_t maxLength,
               std::span<std::uint8_t> value) const;
    int count() const { return entries_.count(); }
    int capacity() const { return entries_.capacity(); }

    // Set and Get of a number: x goes in as type would store it (so a LongInt is rounded), and
    // Number gives the value as type would store it, back as a number.
    void SetNumber(std::string_view name, double x, ValueType type = ValueType::Double);
    void UpdateNumber(std::string_view name, double x, ValueType type = ValueType::Double);
    std::optional<double> Number(std::string_view name, ValueType type = ValueType::Double) const;

    // Replaces the value of name (a number or a text) by text, cut to kTextLength characters,
    // or inserts name; a full list drops it, as for a number.
    void SetText(std::string_view name, std::string_view text);
    // The text of name, valid until the list changes; none when the name does not exist or
    // holds a number.
    std::optional<std::string_view> Text(std::string_view name) const;

    // Entry i, i clamped into 0 .. count() - 1; null on an empty list.
    const ParamEntry* entryAt(int i) const;
    // Releases every entry.
    void clear() { entries_.clear(); }

  private:
    void put(std::string_view name, double value, std::optional<std::string> text);

    Collection<ParamEntry> entries_;
};

// A file's own parameters, those no dictionary names, on their way into a list under their
// labels: each enters only where its label is not there yet (the dictionaries' values and the
// reader's axis win) and is a whole name (a label cut to 20 characters would name another
// parameter) with a whole text (one cut short would be written so), and at most capacity -
// kSystemNames of them enter, so that a file with hundreds of labels never takes the room of a
// value a run derives or writes.
class OwnParameters {
  public:
    explicit OwnParameters(ParamList& list) : list_(list) {}
    void Number(std::string_view name, double x);
    void Text(std::string_view name, std::string_view text);

  private:
    bool admits(std::string_view name);

    ParamList& list_;
    int entered_ = 0;
};

}  // namespace qolmar
