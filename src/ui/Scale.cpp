#include "ui/Scale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Numeric.h"
#include "ui/FastLines.h"
#include "ui/InputManager.h"
#include "ui/Toolkit.h"
#include "ui/ValueText.h"

namespace qolmar {

namespace {

std::string label(double v, int width, int decimals) {
    float value = toFloat32(v);
    return FormatValue(ValueRef{ValueType::Single, &value}, width, decimals);
}

// Writes the labels clipped to the scale's columns (kept on the screen), then puts the viewport
// and the write mode back.
class LabelViewport {
  public:
    LabelViewport(Graphics& g, int left, int right, PixelOp function)
        : g_(g), saved_(g.getViewSettings()), mode_(g.getWriteMode()) {
        left = std::max(left, 0);
        right = std::min(right, Graphics::getMaxX());
        usable_ = left <= right && g.setViewport(left, 0, right, Graphics::getMaxY(), true);
        origin_ = left;
        g.setWriteMode(function == PixelOp::Xor ? WriteMode::Xor : WriteMode::Copy);
    }
    LabelViewport(const LabelViewport&) = delete;
    LabelViewport& operator=(const LabelViewport&) = delete;
    ~LabelViewport() {
        g_.setViewport(saved_.left, saved_.top, saved_.right, saved_.bottom, saved_.clip);
        g_.setWriteMode(mode_);
    }

    // Text at absolute column x, row y.
    void write(int x, int y, const std::string& text) {
        if (usable_)
            g_.outTextXY(x - origin_, y, text);
    }

  private:
    Graphics& g_;
    ViewportSettings saved_;
    WriteMode mode_;
    bool usable_ = false;
    int origin_ = 0;
};

}  // namespace

void DrawScale(Toolkit& toolkit, Framebuffer& screen, const ScaleParams& s) {
    const PointerHidden hidden(toolkit.input());
    Graphics& g = toolkit.graphics();
    ApplyStyle(g, ScaleStyle, s.colour);
    HorizontalRun(screen, s.x, s.y, s.width, s.colour, s.function);

    const double from = s.from;
    const double to = s.to;
    const double first = s.firstTick;
    const double step = s.step;
    if (s.width <= 0 || !std::isfinite(from) || !std::isfinite(to) || !std::isfinite(first) ||
        !std::isfinite(step) || !(to > from) || !(step > 0))
        return;
    const double q = (to - from) / s.width;
    if (!(q > 0) || !std::isfinite(q))
        return;

    LabelViewport labels(g, s.x, s.x + s.width, s.function);
    // Ticks left of the scale are skipped at once, however many steps away the first one is.
    double k = first < from ? std::max(0.0, std::floor((from - first) / step)) : 0.0;
    long lastColumn = -1;
    // Each pass draws a new column or moves k on to the next one, so width + 2 passes suffice;
    // the bound also holds where k is too large for k + 1 to change it.
    for (long pass = 0; pass < 2L * (s.width + 2); ++pass) {
        const double v = first + k * step;
        if (!(v <= to))
            break;
        const double offset = nearest((v - from) / q);
        if (offset > s.width)
            break;
        if (offset >= 0 && static_cast<long>(offset) != lastColumn) {
            lastColumn = static_cast<long>(offset);
            const int p =
                s.reversed ? s.width - static_cast<int>(offset) : static_cast<int>(offset);
            VerticalRun(screen, s.x + p, s.y - s.tickHalf, 2 * s.tickHalf + 1, s.colour,
                        s.function);
            const std::string text = label(v, s.labelWidth, s.labelDecimals);
            // Centred under the tick, but moved in to end at the line's ends.
            const int textWidth = g.textWidth(text);
            const int half = textWidth / 2;
            const int centre =
                std::max(s.x + half, std::min(s.x + p, s.x + s.width - (textWidth - half)));
            labels.write(centre, s.y + s.tickHalf + 1, text);
        }
        // The next tick that can land in a later column: at least half a pixel further on.
        const double wanted = from + (std::max(offset, -1.0) + 0.5) * q;
        k = std::max(k + 1, std::ceil((wanted - first) / step));
    }
}

}  // namespace qolmar
