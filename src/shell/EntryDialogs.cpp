/*
 * Runs two small modal entry windows, one for a value of any type and one for a frequency in ppm
 * or Hz. Each shows the current value, lets the user edit a text copy of it, takes the window down
 * and only then parses the text into the caller's variable. That variable changes only when the
 * entry was accepted and reads as its type. The returned key tells the caller which happened, with
 * text that does not parse reported as a cancel.
 */
#include "shell/EntryDialogs.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/TextCase.h"
#include "ui/ValueText.h"

namespace qolmar {

namespace {

constexpr std::uint8_t kAccepted = 13;
constexpr std::uint8_t kCancelled = 27;

// A double with three decimals, in full: the round trip of a converted value must not be cut
// the way a displayed value is. Empty for a number that is not finite.
std::string threeDecimals(double v) {
    // Stops infinities and NaN here, since snprintf would write them as words such as "inf".
    if (!std::isfinite(v))
        return {};
    // The largest double has 309 digits before the point; with a sign, the point, three decimals
    // and the terminator that makes 315 characters, so nothing is cut.
    char text[512];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// The text read as a finite double; false when it is not one.
bool readDouble(std::string_view text, double& out) {
    // Parsed into a local first, so out keeps its old value on failure; NumberEntry relies on this
    // for its starting 0.
    double v = 0.0;
    if (ParseValue(text, ValueRef{ValueType::Double, &v}) != 0 || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The text stored into the value by its type; false (and the value unchanged) when it does not
// read as one. A real must also be finite.
bool store(std::string_view text, const ValueRef& value) {
    const bool real = value.type == ValueType::Single || value.type == ValueType::Real48 ||
                      value.type == ValueType::Double;
    if (real) {
        // Tried on a scratch variable because ParseValue writes straight to its target, and a
        // value that is not finite must not get there.
        double check = 0.0;
        if (!readDouble(text, check))
            return false;
    }
    return ParseValue(text, value) == 0;
}

}  // namespace

EntryDialogs::EntryDialogs(Toolkit& tk)
    : toolkit_(tk),
      body_(tk, {100, 100, 411, 51}, nullptr, {0, 15, 0}, SolidBox),
      title_(tk, {0, -12, 411, 12}, &body_, {15, 2, 0}, SolidBox, {205, 5, "", TitleStyle}),
      textValue_(tk, {20, 10, 370, 15}, &body_, {0, 15, 0}, SolidBox, Caption{},
                 ValueLayout{3, 5, 3, 3, LabelStyle, {1, 1, 368, 12}}),
      textEdit_(tk, {20, 30, 370, 14}, &body_, {0, 11, 15}, SolidBox, Caption{},
                ValueLayout{3, 5, 3, 3, LabelStyle, {1, 1, 368, 12}}),
      ppmValue_(tk, {20, 10, 175, 15}, &body_, {0, 15, 0}, SolidBox, {5, 5, "PPM", LabelStyle},
                ValueLayout{170, 5, 3, 3, ValueStyle, {30, 1, 118, 12}}),
      hzValue_(tk, {215, 10, 175, 15}, &body_, {0, 15, 0}, SolidBox, {5, 5, "Hz", LabelStyle},
               ValueLayout{170, 5, 3, 3, ValueStyle, {30, 1, 118, 12}}),
      numberEdit_(tk, {20, 30, 370, 14}, &body_, {0, 11, 15}, SolidBox, {5, 5, "Hz", LabelStyle},
                  ValueLayout{30, 5, 3, 3, LabelStyle, {30, 1, 338, 12}}),
      textWindow_(tk, 4),
      numberWindow_(tk, 5) {
    textWindow_.Add(body_, 1);
    textWindow_.Add(title_, 1);
    textWindow_.Add(textValue_, 0);
    textWindow_.Add(textEdit_, 0);
    numberWindow_.Add(body_, 1);
    numberWindow_.Add(title_, 1);
    numberWindow_.Add(ppmValue_, 0);
    numberWindow_.Add(hzValue_, 0);
    numberWindow_.Add(numberEdit_, 0);
}

std::uint8_t EntryDialogs::TextEntry(const ValueRef& value, std::string_view title, int decimals,
                                     int x, int y, int maxLength) {
    textWindow_.MoveWindow(x, y);
    textWindow_.SetTitle(title);
    toolkit_.SetSaveMode(SaveMode::Memory);
    textWindow_.Draw();
    // One entry for each of the two fields: the current value above and the line to be edited
    // below.
    const ValueRef both[] = {value, value};
    textWindow_.ShowValues(both);

    // A string is taken whole, since FormatValue prepares text for display and may shorten it.
    std::string text = value.type == ValueType::String && value.value != nullptr
                           ? *static_cast<const std::string*>(value.value)
                           : FormatValue(value, 3, decimals);
    // Starts as cancelled, so an edit that sets no key stores nothing.
    std::uint8_t key = kCancelled;
    textEdit_.EditText(key, maxLength, text);

    toolkit_.SetSaveMode(SaveMode::RestoreAndDiscard);
    textWindow_.Hide();
    if (key == kAccepted && !store(text, value))
        key = kCancelled;
    return key;
}

std::uint8_t EntryDialogs::NumberEntry(const ValueRef& value, std::string_view title, int x, int y,
                                       double specFreq, FrequencyUnit given, FrequencyUnit shown,
                                       FrequencyUnit result) {
    double v = 0.0;
    // Going through text lets the value be of any numeric type, at the price of rounding it to
    // three decimals. If it does not read as a number, v stays 0.
    readDouble(FormatValue(value, 3, 3), v);
    ppm = v;
    hz = v;
    // With specFreq 400, a given 800 Hz becomes 2 ppm, and a given 2 ppm becomes 800 Hz. specFreq
    // must not be zero.
    if (given == FrequencyUnit::Hz)
        ppm = v / specFreq;
    else
        hz = v * specFreq;

    std::string text = threeDecimals(shown == FrequencyUnit::Hz ? hz : ppm);
    numberEdit_.caption = shown == FrequencyUnit::Hz ? "Hz" : "PPM";

    numberWindow_.MoveWindow(x, y);
    numberWindow_.SetTitle(title);
    toolkit_.SetSaveMode(SaveMode::Memory);
    numberWindow_.Draw();
    const ValueRef shownValues[] = {ValueRef{ValueType::Double, &ppm},
                                    ValueRef{ValueType::Double, &hz},
                                    ValueRef{ValueType::String, &text}};
    numberWindow_.ShowValues(shownValues);

    std::uint8_t key = kCancelled;
    numberEdit_.EditText(key, kNumberEntryLength, text);

    toolkit_.SetSaveMode(SaveMode::RestoreAndDiscard);
    numberWindow_.Hide();
    // Any other key goes back unchanged, and the caller's value has not been touched.
    if (key != kAccepted)
        return key;

    // A typed unit overrides the one shown. An H anywhere means Hz and a P means ppm; P is tested
    // last and wins if both occur.
    FrequencyUnit entered = shown;
    const std::string upperText = upper(text);
    if (upperText.find('H') != std::string::npos)
        entered = FrequencyUnit::Hz;
    if (upperText.find('P') != std::string::npos)
        entered = FrequencyUnit::Ppm;
    std::string digits;
    for (const char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            digits += c;
    }
    double x2 = 0.0;
    if (!readDouble(digits, x2))
        return kCancelled;
    // With specFreq 400, 2.5 ppm wanted in Hz is stored as 1000.000, and 100 Hz wanted in ppm as
    // 0.250. When the units agree the typed digits are stored as they are, without rounding to
    // three decimals.
    if (entered != result) {
        x2 = result == FrequencyUnit::Hz ? x2 * specFreq : x2 / specFreq;
        digits = threeDecimals(x2);
    }
    // Parsed again by the type of the target, which can refuse a number that readDouble took.
    return store(digits, value) ? kAccepted : kCancelled;
}

}  // namespace qolmar
