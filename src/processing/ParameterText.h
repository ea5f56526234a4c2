// The labelled records of a parameter text file ("##$TD= 65536", "##$WDW= 1"), read as
// key -> first value, for the acquisition and processing values that the spectrum record does
// not carry (group delay, window, phase, reference). Keys are compared without regard to letter
// case; a value is the text after "=" up to the end of its line, blanks trimmed. Array values
// ("(0..15)" followed by lines of numbers) keep only their first line, which is never a number.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qolmar {

class ParameterText {
  public:
    // Reads the records of the text file at path and adds those not yet present, so the file
    // read first wins. A missing, unreadable or binary file adds nothing. Files larger than
    // kMaxFileBytes are refused as not a parameter file.
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
    bool addFile(std::string_view path);
    // Adds the records of text (same rule as addFile).
    void addText(std::string_view text);

    // The value of key as a finite number; nothing when absent, not a number or not finite.
    std::optional<double> number(std::string_view key) const;
    // The value of key as written; nothing when absent.
    std::optional<std::string> text(std::string_view key) const;
    bool has(std::string_view key) const { return values_.count(keyOf(key)) != 0; }
    bool empty() const { return values_.empty(); }

  private:
    static std::string keyOf(std::string_view key);
    std::map<std::string, std::string> values_;
};

}  // namespace qolmar
