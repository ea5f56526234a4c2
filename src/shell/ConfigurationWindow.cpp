/*
 * Lays out the configuration window once and leaves its behaviour to be attached later. A table
 * gives the place of each row, and the constructor turns it into value fields that the list box
 * pairs with the configuration items. Only "Cancel" starts with a working action, so the window
 * can be closed before the other actions are set.
 */
#include "shell/ConfigurationWindow.h"

#include "ui/Toolkit.h"

namespace qolmar {

namespace {

struct Row {
    const char* label;
    int x;
    int y;
    int valueX;
    // Measured from the row's own corner, while x and y count from the body; 110 + 70 ends at 180,
    // inside the row's 181 pixels.
    Bounds box;
};

// The order must match the configuration table's first eight entries. An entry left out here would
// still compile and leave a row with a null label.
constexpr std::array<Row, ConfigurationWindow::kRows> kRowLayout = {{
    {"Spectra Color", 10, 10, 170, {90, 1, 90, 15}},
    {"Cursor Color", 10, 32, 170, {90, 1, 90, 15}},
    {"Scale Color", 10, 54, 170, {90, 1, 90, 15}},
    {"Mark Color", 10, 76, 170, {90, 1, 90, 15}},
    {"Mouse Delay", 210, 10, 170, {110, 1, 70, 15}},
    {"Beep Delay", 210, 32, 170, {110, 1, 70, 15}},
    {"Sort Order", 210, 54, 170, {110, 1, 70, 15}},
    {"Export Standard", 210, 76, 179, {100, 1, 79, 15}},
}};

constexpr Colors kRed{12, 15, 12};
constexpr Colors kBlue{9, 15, 9};

}  // namespace

ConfigurationWindow::ConfigurationWindow(Toolkit& tk, std::span<const ValueRef> items)
    : body_(tk, {150, 100, 401, 126}, nullptr, {15, 15, 0}, SolidBox),
      title_(tk, {0, -12, 401, 12}, &body_, {15, 2, 0}, SolidBox,
             {200, 4, "System Configuration", TitleStyle}),
      save_(tk, {30, 100, 71, 18}, &body_, kRed, BevelFace, {35, 7, "Save", TitleStyle},
            {1, kKeyEnter, 0}, NoAction, true),
      saveToFile_(tk, {110, 100, 101, 18}, &body_, kRed, BevelFace,
                  {50, 7, "Save To File", TitleStyle}, {9, 0, 0}, NoAction, true),
      restore_(tk, {220, 100, 71, 18}, &body_, kBlue, BevelFace, {35, 7, "Restore", TitleStyle},
               {1, 0, 0}, NoAction, true),
      cancel_(tk, {300, 100, 71, 18}, &body_, kBlue, BevelFace, {35, 7, "Cancel", TitleStyle},
              {1, kKeyEsc, kKeyEsc}, tk.EndModalAction(), true),
      list_(tk, 15, kRows, items, false, NoPaint, NoItemAction) {
    list_.Add(body_, 1);
    list_.Add(title_, 1);
    // The rows must be added right after the body and the title, so that row i becomes child i +
    // 2.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = kRowLayout[i];
        rows_[i] = std::make_unique<ValueField>(
            tk, Bounds{r.x, r.y, 181, 17}, &body_, Colors{0, 15, 0}, SolidBox,
            Caption{14, 8, r.label, LabelStyle}, ValueLayout{r.valueX, 8, 6, 3, ValueStyle, r.box});
        list_.Add(*rows_[i], 0);
    }
    list_.Add(save_, 0);
    list_.Add(saveToFile_, 0);
    list_.Add(restore_, 0);
    list_.Add(cancel_, 0);
    // Covers the eight rows (2 to 9) and "Save" (10).
    list_.SetEnabled(ChildRange(2, 10));
}

}  // namespace qolmar
