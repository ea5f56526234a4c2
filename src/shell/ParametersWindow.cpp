/*
 * Shows a parameter list as scrolling rows of text in a modal window. Fill turns the entries into
 * strings in rows_, which the list reads through the references in table_, and sets the scroll
 * bar's range; Run then draws the window and polls until it is ended. The scroll bar's value
 * decides the position: keys and arrow buttons change it through ScrollBy, and followScrollBar
 * copies it to the list on each pass. Run shows whatever the last Fill left.
 */
#include "shell/ParametersWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "common/Numeric.h"
#include "ui/InputManager.h"
#include "ui/Toolkit.h"
#include "ui/ValueText.h"

namespace qolmar {

namespace {

constexpr char kGlyphUpDown = '\x12';
constexpr char kGlyphUp = '\x18';
constexpr char kGlyphDown = '\x19';

constexpr char kRowSeparator[] = " = ";
constexpr char kBlankRow[] = " ";
constexpr int kValueWidth = 6;
constexpr int kValueDecimals = 3;
// Whole numbers up to here are exact in a double and read as counts; larger ones keep their
// decimals like any measured value.
constexpr double kLargestWholeShown = 1e15;

// The value with kValueDecimals decimals in exponent form, "-1.235E+30": at most 11 characters.
std::string exponentForm(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*E", kValueDecimals, value);
    return text;
}

}  // namespace

// The initialisers rely on the declaration order in the class: table_ refers to the strings in
// rows_, list_ takes table_, and bar_ takes trough_ and thumb_. rows_ must therefore keep its
// kItems strings; resizing it could leave table_ referring to freed ones.
ParametersWindow::ParametersWindow(Toolkit& tk)
    : toolkit_(tk),
      rows_(kItems),
      table_(ValueTable(std::span<std::string>(rows_), ValueType::String)),
      body_(tk, {200, 50, 300, 244}, nullptr, {0, 15, 15}, SolidBox),
      title_(tk, {0, -12, 300, 11}, &body_, {15, 9, 9}, SolidBox,
             {150, 4, "Spectrum Parameters", TitleStyle}),
      trough_(tk, {281, 21, 17, 202}, &body_, {15, 15, 15}, CheckerBox),
      thumb_(tk, {1, 1, 15, 15}, &trough_, {0, 15, 0}, BevelFace,
             {7, 7, std::string(1, kGlyphUpDown), GlyphStyle}, {}, NoAction, false),
      pageUp_(
          tk, {281, 4, 15, 15}, &body_, {0, 15, 0}, BevelFace,
          {7, 7, std::string(1, kGlyphUp), GlyphStyle}, {0, 0, kScanPgUp},
          [this](int) { ScrollBy(-kPageRows); }, false),
      pageDown_(
          tk, {281, 225, 15, 15}, &body_, {0, 15, 0}, BevelFace,
          {7, 7, std::string(1, kGlyphDown), GlyphStyle}, {0, 0, kScanPgDn},
          [this](int) { ScrollBy(kPageRows); }, false),
      exit_(tk, {120, 219, 60, 20}, &body_, {12, 15, 12}, BevelFace, {30, 7, "Exit", TitleStyle},
            {1, kKeyEnter, 0}, tk.EndModalAction(), false),
      lineUp_(
          tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, 0, kScanUp},
          [this](int) { ScrollBy(-kLineRows); }, false),
      lineDown_(
          tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, 0, kScanDown},
          [this](int) { ScrollBy(kLineRows); }, false),
      list_(tk, 50, 0, table_, false, NoPaint, NoItemAction),
      bar_(tk, 0, 0, 0, trough_, thumb_, Orientation::Vertical) {
    // The order of the Add calls gives the children their numbers, so a child inserted in between
    // shifts the range enabled at the end.
    list_.Add(body_, 1);
    list_.Add(title_, 1);
    list_.Add(trough_, 0);
    list_.Add(thumb_, 1);
    list_.Add(pageUp_, 0);
    list_.Add(pageDown_, 0);
    for (int k = 0; k < kVisibleRows; ++k) {
        rowFields_.push_back(std::make_unique<ValueField>(
            tk, Bounds{2, 10 + 12 * k, 270, 12}, &body_, Colors{0, 15, 15}, SolidBox, Caption{},
            ValueLayout{3, 1, 0, 0, RowStyle, {2, 1, 269, 11}}));
        list_.Add(*rowFields_.back(), 0);
    }
    list_.Add(exit_, 0);
    list_.Add(lineUp_, 0);
    list_.Add(lineDown_, 0);
    list_.SetEnabled(ChildRange(4, 28));
}

std::string ParametersWindow::RowText(std::string_view description, double value) {
    constexpr std::size_t separator = sizeof kRowSeparator - 1;
    // The value's room beside a parameter's name (at most 20 characters) holds its fixed-point
    // form up to 1e21 and its exponent form always; only a longer description is ever cut.
    const std::size_t room =
        kRowLength - separator - std::min(description.size(), ParamList::kNameLength);
    // A whole number (a size, a count of scans) is written without decimals.
    const bool whole =
        std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < kLargestWholeShown;
    // A size of 1024 is written without decimals and 2.5 as 2.500; infinity and NaN never count as
    // whole.
    std::string shown =
        FormatValue({ValueType::Double, &value}, kValueWidth, whole ? 0 : kValueDecimals);
    if (shown.size() > room)
        shown = exponentForm(value);
    // Here the description gives way, not the value: beside 1234.500 (8 characters) it keeps 49 -
    // 3 - 8 = 38. Next to a long description the value has at most 26 characters, so the first 20
    // of the description always remain.
    const std::size_t descriptionRoom = kRowLength - separator - shown.size();
    return std::string(description.substr(0, descriptionRoom)) + kRowSeparator + shown;
}

std::string ParametersWindow::RowText(std::string_view description, std::string_view text) {
    // A lone "<" stays as it is, and "<>" becomes empty text.
    if (text.size() >= 2 && text.front() == '<' && text.back() == '>')
        text = text.substr(1, text.size() - 2);
    std::string row = std::string(description.substr(0, ParamList::kNameLength)) + kRowSeparator;
    row.append(text.substr(0, kRowLength - std::min(row.size(), kRowLength)));
    return row;
}

void ParametersWindow::Fill(const ParamList& parameters) {
    const int count = std::min(parameters.count(), kItems);
    // The parameters' rows, blank ones up to the visible rows, empty ones after.
    std::fill(rows_.begin(), rows_.end(), std::string());
    std::fill(rows_.begin(), rows_.begin() + kVisibleRows, std::string(kBlankRow));
    for (int i = 0; i < count; ++i) {
        const ParamEntry& entry = *parameters.entryAt(i);
        rows_[static_cast<std::size_t>(i)] =
            entry.text ? RowText(entry.name, *entry.text) : RowText(entry.name, entry.value);
    }
    list_.itemCount = count;
    list_.ResetPosition();
    // With 30 parameters the bar runs from 0 to 13, and at 13 the 17 rows show indices 13 to 29.
    bar_.SetRange(0, static_cast<float>(std::max(count - kVisibleRows, 0)));
}

void ParametersWindow::Run() {
    InputManager& input = toolkit_.input();
    const ModalScope scope(toolkit_);
    input.SetLiveRegions(toolkit_.modalRegions);
    toolkit_.SetSaveMode(SaveMode::Memory);
    list_.Draw();
    bar_.SetValue(bar_.Minimum());
    list_.ShowItems();
    while (!toolkit_.ModalDone()) {
        const Event event = input.PollEvent();
        bar_.HandlePointer(event);
        list_.Dispatch(event);
        // The pointer or a button's action may have moved the bar, so the rows are brought into
        // line once, after both.
        followScrollBar();
        if (!toolkit_.ModalDone())
            toolkit_.IdleIfQuiet(event);
    }
    toolkit_.SetSaveMode(SaveMode::RestoreAndDiscard);
    list_.Hide();
    input.SetLiveRegions(toolkit_.mainRegions);
}

// A page of 14 over 17 visible rows keeps three rows of the old view in sight.
void ParametersWindow::ScrollBy(int rows) {
    bar_.SetValue(bar_.Value() + static_cast<float>(rows));
}

void ParametersWindow::followScrollBar() {
    // The bar's value can be fractional while the list needs a whole row: 4.6 gives top row 5. A
    // value with no int32 form gives row 0.
    list_.SetTop(nearestInt32(bar_.Value()).value_or(0));
}

}  // namespace qolmar
