/*
 * Lays out five value fields on one panel and shows them through two tables that point into the
 * same array of floats. A caller changes the values or the blank flag first and then asks for a
 * full or a read-out redraw; nothing is redrawn by the change itself.
 */
#include "shell/StatusLine.h"

#include "ui/Toolkit.h"

namespace qolmar {

namespace {

constexpr Colors kFieldColors{0, 15, 0};

// Every status value: 6 characters with 3 decimals, right-aligned at (vx, 4).
ValueLayout statusValue(int vx, Bounds box) {
    return ValueLayout{vx, 4, 6, 3, ValueStyle, box};
}

}  // namespace

// Each field starts 4 columns after the previous one ends (3 + 106 + 4 = 113), so widening one
// means moving those to its right.
StatusLine::StatusLine(Toolkit& tk)
    : panel_(tk, {139, 0, 502, 13}, nullptr, {15, 15, 15}, SolidBox),
      left_(tk, {3, 1, 106, 11}, &panel_, kFieldColors, SolidBox, {4, 4, "Left PPM", LabelStyle},
            statusValue(103, {50, 1, 52, 9})),
      hz_(tk, {113, 1, 86, 11}, &panel_, kFieldColors, SolidBox, {4, 4, "Hz", LabelStyle},
          statusValue(83, {20, 1, 62, 9})),
      ppm_(tk, {203, 1, 96, 11}, &panel_, kFieldColors, SolidBox, {4, 4, "PPM", LabelStyle},
           statusValue(93, {40, 1, 52, 9})),
      distance_(tk, {303, 1, 76, 11}, &panel_, kFieldColors, SolidBox, {4, 4, "", LabelStyle},
                statusValue(73, {1, 1, 74, 9})),
      right_(tk, {383, 1, 116, 11}, &panel_, kFieldColors, SolidBox,
             {4, 4, "Right PPM", LabelStyle}, statusValue(113, {55, 1, 57, 9})),
      line_(tk, 6),
      readout_(tk, 3) {
    fields_ = {&left_, &hz_, &ppm_, &distance_, &right_};
    // The read-out table is made first, then the status table, over the same five singles.
    readoutTable_ = ValueTable(&values.v[1], ValueType::Single, sizeof(float), 3);
    // Both tables hold addresses inside this object, so the values must stay where they are.
    statusTable_ = ValueTable(&values.v[0], ValueType::Single, sizeof(float), 5);
    line_.Add(panel_, 0);
    for (ValueField* f : fields_)
        line_.Add(*f, 0);
    readout_.Add(hz_, 0);
    readout_.Add(ppm_, 0);
    readout_.Add(distance_, 0);
}

void StatusLine::ShowValues() {
    line_.ShowValues(statusTable_);
    // The table has just put numbers in all five fields, so the middle three are emptied
    // afterwards.
    if (readoutBlank)
        showBlankReadout();
}

void StatusLine::ShowReadout() {
    if (readoutBlank)
        showBlankReadout();
    else
        readout_.ShowValues(readoutTable_);
}

// Only the displayed text is emptied; the stored values remain.
void StatusLine::showBlankReadout() {
    for (ValueField* f : {&hz_, &ppm_, &distance_})
        f->ShowText("");
}

}  // namespace qolmar
