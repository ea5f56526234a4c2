#include "shell/ParametersWindow.h"

#include <span>

#include "ui/Toolkit.h"

namespace qolmar {

namespace {
constexpr char kGlyphUpDown = '\x12';
constexpr char kGlyphUp = '\x18';
constexpr char kGlyphDown = '\x19';
}  // namespace

ParametersWindow::ParametersWindow(Toolkit& tk)
    : rows(kRowTable),
      table_(ValueTable(std::span<std::string>(rows), ValueType::String)),
      body_(tk, {200, 50, 300, 244}, nullptr, {0, 15, 15}, SolidBox),
      title_(tk, {0, -12, 300, 11}, &body_, {15, 9, 9}, SolidBox,
             {150, 4, "Spectrum Parameters", TitleStyle}),
      trough_(tk, {281, 21, 17, 202}, &body_, {15, 15, 15}, CheckerBox),
      thumb_(tk, {1, 1, 15, 15}, &trough_, {0, 15, 0}, BevelFace,
             {7, 7, std::string(1, kGlyphUpDown), GlyphStyle}, {}, NoAction, false),
      pageUp_(tk, {281, 4, 15, 15}, &body_, {0, 15, 0}, BevelFace,
              {7, 7, std::string(1, kGlyphUp), GlyphStyle}, {0, 0, kScanPgUp}, NoAction, false),
      pageDown_(tk, {281, 225, 15, 15}, &body_, {0, 15, 0}, BevelFace,
                {7, 7, std::string(1, kGlyphDown), GlyphStyle}, {0, 0, kScanPgDn}, NoAction, false),
      exit_(tk, {120, 219, 60, 20}, &body_, {12, 15, 12}, BevelFace, {30, 7, "Exit", TitleStyle},
            {1, kKeyEnter, 0}, tk.EndModalAction(), false),
      lineUp_(tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, 0, kScanUp}, NoAction, false),
      lineDown_(tk, {0, 0, 1, 1}, nullptr, {0, 0, 0}, NoPaint, {}, {0, 0, kScanDown}, NoAction,
                false),
      list_(tk, 50, kItems, table_, false, NoPaint, NoItemAction),
      bar_(tk, 0, 0, 11, trough_, thumb_, Orientation::Vertical) {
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

}  // namespace qolmar
