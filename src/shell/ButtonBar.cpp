/*
 * Builds the command buttons, the parameter boxes and the plot button once, in the constructor,
 * and registers them with one Group, whose child numbers follow the order of the Add calls.
 * Commands arrive as callbacks; an empty one is replaced by an action that does nothing, so a
 * press needs no check. The boxes read the spectrum through a table of pointers, which
 * ShowParameterBoxes hands to the group once a spectrum is loaded. The spectrum must therefore
 * outlive the bar.
 */
#include "shell/ButtonBar.h"

#include <string>
#include <utility>

#include "common/Numeric.h"
#include "spectrum/Spectrum.h"
#include "ui/Toolkit.h"

namespace qolmar {

namespace {

constexpr Colors kBlack{0, 15, 0};
constexpr Colors kRed{12, 15, 12};
constexpr char kTriangleRight = '\x10';
constexpr char kTriangleLeft = '\x11';

struct CommandButton {
    const char* caption;
    int x;
    int width;
    Colors colors;
    int textX;
    // The first number is the position in the caption, counted from 1, of the letter the button
    // answers to: 5 in "FullSpectrum" is the S. The triangle pairs have no letter and use 0.
    Keys keys;
    TextStyle style = TitleStyle;
    int textY = 8;
};

// An action that does nothing when the command is empty.
Action orNothing(Action a) {
    return a ? std::move(a) : Action(NoAction);
}

}  // namespace

ButtonBar::ButtonBar(Toolkit& tk, Spectrum& spectrum, ButtonBarCommands c)
    : spectrum_(spectrum),
      body_(tk, {0, 307, 641, 43}, nullptr, {15, 15, 15}, SolidBox),
      bar_(tk, kChildren) {
    // The braces matter: they make a string of these two characters, where parentheses would take
    // the first as a repeat count. Both strings must live until the loop below has built the
    // buttons, because the table holds only pointers into them.
    const std::string leftRight{kTriangleLeft, kTriangleRight};
    const std::string rightLeft{kTriangleRight, kTriangleLeft};
    // The order here fixes the child numbers, not the place on screen: entry i becomes child i +
    // 1, so "Quit" is child 5 although it stands at the far right.
    const std::array<std::pair<CommandButton, Action>, 14> bottomRow = {{
        {{"Help", 2, 41, kBlack, 20, {1, 'H', 0}}, c.help},
        {{"Param", 45, 51, kBlack, 25, {1, 'P', 0}}, c.param},
        {{"Export", 98, 51, kBlack, 25, {1, 'E', 0}}, c.exportFile},
        {{"Mode", 151, 38, kBlack, 19, {1, 'M', 0}}, c.mode},
        {{"Quit", 601, 38, kRed, 18, {1, 'Q', 0}}, c.quit},
        {{"Hz/PPM", 191, 51, kBlack, 25, {2, 'Z', 0}}, c.hzPpm},
        {{"Offset", 502, 44, kBlack, 21, {2, 'F', 0}}, c.offset},
        {{"FullSpectrum", 419, 81, kBlack, 40, {5, 'S', 0}}, c.fullSpectrum},
        {{leftRight.c_str(), 307, 26, kBlack, 12, {0, '+', 0}, GlyphTurnedStyle}, c.verticalZoomIn},
        {{rightLeft.c_str(), 335, 26, kBlack, 12, {0, '-', 0}, GlyphTurnedStyle},
         c.verticalZoomOut},
        {{leftRight.c_str(), 363, 26, kBlack, 12, {}, GlyphStyle, 9}, c.zoomIn},
        {{rightLeft.c_str(), 391, 26, kBlack, 12, {}, GlyphStyle, 9}, c.zoomOut},
        {{"Config", 548, 51, kBlack, 24, {1, 'C', 0}}, c.config},
        {{"BaseLine", 244, 61, kBlack, 30, {1, 'B', 0}}, c.baseLine},
    }};
    for (const auto& [b, action] : bottomRow) {
        buttons_.push_back(std::make_unique<PushButton>(
            tk, Bounds{b.x, 22, b.width, 19}, &body_, b.colors, BevelFace,
            Caption{b.textX, b.textY, b.caption, b.style}, b.keys, orNothing(action), true));
    }

    // The top row: a blank shortcut button under each parameter box.
    constexpr std::array<int, kParameterBoxes> kBoxX = {2, 130, 258, 386, 514};
    auto box = std::move(c.parameterBox);
    for (int p = 0; p < kParameterBoxes; ++p) {
        // The last box is a pixel narrower so that the row ends where "Quit" does: 514 + 125 and
        // 601 + 38 are both 639.
        const int width = p == kParameterBoxes - 1 ? 125 : 126;
        Action shortcut = NoAction;
        // Each button keeps its own copy of the callback and its own position p, so nothing here
        // refers to the constructor's locals after it returns.
        if (box)
            shortcut = [box, p](int) { box(p); };
        buttons_.push_back(std::make_unique<PushButton>(
            tk, Bounds{kBoxX[static_cast<std::size_t>(p)], 2, width, 18}, &body_, kBlack, BevelFace,
            Caption{0, 0, "", TitleStyle}, Keys{}, std::move(shortcut), true));
    }
    constexpr std::array<const char*, kParameterBoxes> kLabels = {"SPSIZE", "SFREQ", "SPWIDTH",
                                                                  "OFFSET", "HZ/PNT"};
    for (int p = 0; p < kParameterBoxes; ++p) {
        const auto i = static_cast<std::size_t>(p);
        const int width = p == kParameterBoxes - 1 ? 125 : 126;
        // The field has the same bounds as its shortcut button and is given NoPaint, leaving the
        // button's face to serve as its background.
        boxes_[i] = std::make_unique<ValueField>(
            tk, Bounds{kBoxX[i], 2, width, 18}, &body_, kBlack, NoPaint,
            Caption{4, 7, kLabels[i], LabelStyle},
            ValueLayout{
                p == kParameterBoxes - 1 ? 120 : 121, 7, 6, 3, ValueStyle, {53, 1, 70, 14}});
    }
    // Without a parent the bounds are screen coordinates, not offsets from the body.
    buttons_.push_back(std::make_unique<PushButton>(
        tk, Bounds{138, 15, 499, 291}, nullptr, Colors{0, 15, 0}, NoPaint,
        Caption{0, 0, "", TitleStyle}, Keys{}, orNothing(std::move(c.plotClick)), false));

    bar_.Add(body_, 0);
    // The plot button is already the twentieth entry of buttons_, but it has to wait until the
    // boxes are added to become child 25, the number kPlotButton stands for.
    for (int i = 0; i < 19; ++i)
        bar_.Add(*buttons_[static_cast<std::size_t>(i)], 0);
    for (auto& b : boxes_)
        bar_.Add(*b, 0);
    bar_.Add(*buttons_.back(), 0);
    ChildSet enabled = ChildRange(2, 12);
    // Child 18 is the shortcut at position 3 (18 - 15), the one under "OFFSET".
    enabled.set(18);
    bar_.SetEnabled(enabled);

    // The entries are in the order of the boxes and hold addresses, not values, so a newly loaded
    // header needs no new table, only another ShowParameterBoxes.
    boxTable_ = {
        {ValueType::LongInt, &spectrum.header.size},
        {ValueType::Double, &spectrum.header.specFreq},
        {ValueType::Double, &spectrum.header.widthHz},
        {ValueType::Double, &spectrum.header.offsetHz},
        {ValueType::Double, &spectrum.shownHzPerPoint},
    };
}

PushButton& ButtonBar::button(int child) {
    // This has to be tested first, since the clamp below would turn 25 into 19.
    if (child == kPlotButton)
        return *buttons_.back();
    // Numbers outside 1..19 go to the nearest end: 0 gives "Help", and a parameter box such as 22
    // gives the last shortcut button.
    return *buttons_[static_cast<std::size_t>(clampTo(child, 1, 19) - 1)];
}

void ButtonBar::ShowParameterBoxes() {
    // Without a spectrum the record holds no file's values: the boxes stay as the bar draws
    // them, their labels on blank buttons. (Once loaded, a spectrum stays loaded until another
    // replaces it, so there are never values to take away.)
    if (spectrum_.loaded)
        bar_.ShowValues(boxTable_);
}

}  // namespace qolmar
