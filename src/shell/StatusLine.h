// The status line along the top of the plot: five value fields showing the left edge of the shown
// range in ppm, the cursor read-out (Hz, ppm, and the distance in Hz between the mark and the
// cursor) and the right edge in ppm. The three read-out fields also form the read-out group, which
// is redrawn alone while the pointer moves over the plot.
//
// Children (absolute: the panel at 139, 0, 502 x 13; fields relative to it, all 0 / 15 / 0):
//   0 white panel   1 "Left PPM" (3, 1) 106 x 11   2 "Hz" (113, 1) 86 x 11   3 "PPM" (203, 1)
//   96 x 11   4 unlabelled (303, 1) 76 x 11   5 "Right PPM" (383, 1) 116 x 11
#pragma once

#include <array>
#include <vector>

#include "ui/Group.h"
#include "ui/Panel.h"
#include "ui/ValueField.h"
#include "ui/ValueRef.h"

namespace qolmar {

class Toolkit;

// The five status values, in the order of the fields; one array, so that the value tables can
// step through them.
struct StatusValues {
    std::array<float, 5> v{};

    float& leftPpm() { return v[0]; }
    float& cursorHz() { return v[1]; }
    float& cursorPpm() { return v[2]; }
    float& markDistanceHz() { return v[3]; }
    float& rightPpm() { return v[4]; }
};

class StatusLine {
  public:
    explicit StatusLine(Toolkit& toolkit);
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Shows all five values in their fields (the read-out fields empty while readoutBlank).
    void ShowValues();
    // Shows the three read-out values only (empty while readoutBlank).
    void ShowReadout();

    // The values the fields show; zero at start.
    StatusValues values;
    // True while the read-out stands for no point (the pointer is not over the plot): its
    // three fields are shown empty.
    bool readoutBlank = false;

    Group& group() { return line_; }
    Group& readout() { return readout_; }
    ValueField& field(int i) { return *fields_[static_cast<std::size_t>(i)]; }

  private:
    void showBlankReadout();

    Panel panel_;
    std::array<ValueField*, 5> fields_{};
    ValueField left_;
    ValueField hz_;
    ValueField ppm_;
    ValueField distance_;
    ValueField right_;
    Group line_;
    Group readout_;
    std::vector<ValueRef> statusTable_;
    std::vector<ValueRef> readoutTable_;
};

}  // namespace qolmar
