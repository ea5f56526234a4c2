// The two fonts as the screen tables use them: a sheet of every glyph for review (written as a PNG
// into the build tree), the glyph data's own rules, and the widths of the captions and labels of
// the main screen and its windows against the controls they sit in.
#include "platform/BitmapFont.h"
#include "platform/StrokeFont.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ScreenProbe.h"
#include "common/DisplayText.h"
#include "platform/Graphics.h"
#include "platform/PngFile.h"

namespace qolmar {
namespace {

// ctest points this at the build tree; a run by hand writes to the temporary directory.
std::string reviewDir() {
    const char* dir = std::getenv("QOLMAR_REVIEW_DIR");
    std::filesystem::path p = dir != nullptr
                                  ? std::filesystem::path(dir)
                                  : std::filesystem::temp_directory_path() / "qolmar-review";
    std::filesystem::create_directories(p);
    return p.string();
}

std::string printable(int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c)
        s += static_cast<char>(c);
    return s;
}

const std::string kControlGlyphs = {'\x10', ' ', '\x11', ' ', '\x12', ' ', '\x18', ' ', '\x19'};

void drawSheet(Graphics& g) {
    g.initGraph();
    g.setFillStyle(FillStyle::Solid, 15);
    g.bar(0, 0, Graphics::getMaxX(), Graphics::getMaxY());
    g.setColor(0);
    g.setTextJustify(kLeftText, kTopText);

    // Font 0 at sizes 1 and 2, then the control glyphs.
    g.setTextStyle(kBitmapFont, kHorizontalDir, 1);
    g.outTextXY(4, 4, printable(32, 79));
    g.outTextXY(4, 14, printable(80, 126));
    g.outTextXY(400, 14, kControlGlyphs);
    g.setTextStyle(kBitmapFont, kHorizontalDir, 2);
    g.outTextXY(4, 26, printable(33, 71));
    g.outTextXY(4, 44, printable(72, 110));
    g.outTextXY(4, 62, printable(111, 126) + " " + kControlGlyphs);

    // Font 2 at size 4, then 2 and 1, then 8.
    g.setTextStyle(kSmallFont, kHorizontalDir, 4);
    g.outTextXY(4, 84, printable(32, 95));
    g.outTextXY(4, 96, printable(96, 126));
    g.outTextXY(200, 96, "The quick brown fox jumps over the lazy dog.");
    g.setTextStyle(kSmallFont, kHorizontalDir, 2);
    g.outTextXY(4, 110, printable(32, 126));
    g.setTextStyle(kSmallFont, kHorizontalDir, 1);
    g.outTextXY(4, 118, printable(32, 126));
    g.setTextStyle(kSmallFont, kHorizontalDir, 8);
    g.outTextXY(4, 126, printable(65, 90));
    g.outTextXY(4, 146, printable(97, 122));
    g.outTextXY(4, 166, printable(33, 64));

    // Vertical text reads upwards; the control glyphs turn with it.
    g.setTextJustify(kLeftText, kBottomText);
    g.setTextStyle(kBitmapFont, kVerticalDir, 1);
    g.outTextXY(540, 290, "Font 0 " + kControlGlyphs);
    g.setTextStyle(kBitmapFont, kVerticalDir, 2);
    g.outTextXY(552, 290, "Size 2 \x18\x19");
    g.setTextStyle(kSmallFont, kVerticalDir, 4);
    g.outTextXY(572, 290, "Font 2, size 4");
    g.setTextStyle(kSmallFont, kVerticalDir, 8);
    g.outTextXY(584, 290, "Size 8 Spectrum");

    // Captions as the main screen shows them: TitleStyle centred in bevelled buttons.
    struct Button {
        const char* caption;
        int x, w;
    };
    const Button buttons[] = {{"Help", 80, 41},          {"Param", 123, 51},  {"Export", 176, 51},
                              {"Mode", 229, 38},         {"Hz/PPM", 269, 51}, {"BaseLine", 322, 61},
                              {"FullSpectrum", 385, 81}, {"Offset", 468, 44}, {"Config", 514, 51},
                              {"Quit", 567, 38}};
    for (const Button& b : buttons) {
        g.setColor(0);
        g.rectangle(b.x, 300, b.x + b.w - 1, 318);
        g.setTextStyle(kSmallFont, kHorizontalDir, 4);
        g.setTextJustify(kCenterText, kCenterText);
        g.outTextXY(b.x + b.w / 2, 308, b.caption);
    }
    const char* labels[] = {"Spectra Color", "Export Standart", "Left PPM", "SPWIDTH",
                            "UXNMR BINARY",  "LightMagenta",    "-1234.567"};
    int x = 80;
    g.setTextJustify(kLeftText, kCenterText);
    for (const char* label : labels) {
        g.outTextXY(x, 330, label);
        x += g.textWidth(label) + 12;
    }
}

TEST(FontSheet, RendersBothFontsForReview) {
    Framebuffer screen;
    Graphics g(screen);
    drawSheet(g);
    const std::string dir = reviewDir();
    ASSERT_TRUE(writePng(screen, dir + "/font-sheet.png"));
    ASSERT_TRUE(writePng(screen, dir + "/font-sheet-x3.png", 3));
    Framebuffer back;
    ASSERT_TRUE(readPng(dir + "/font-sheet.png", back));
    EXPECT_TRUE(back == screen);
}

TEST(Fonts, GlyphDataKeepsTheGridRules) {
    // Returns the number of straight pieces.
    const auto strokeRules = [](std::uint8_t code) {
        const StrokeFont::Glyph& g = StrokeFont::glyph(code);
        int pieces = 0;
        StrokeFont::forEachSegment(g, [&](int x0, int y0, int x1, int y1) {
            ++pieces;
            for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
                EXPECT_GE(x, 0) << int(code);
                // At least one unit of gap before the next character.
                EXPECT_LE(x, g.advance - 2) << int(code);
                EXPECT_GE(y, 0) << int(code);
                EXPECT_LE(y, StrokeFont::kDescender) << int(code);
            }
        });
        for (const char ch : g.strokes)
            EXPECT_TRUE(ch == ' ' || ch == '|' || (ch >= '0' && ch <= '9'));
        return pieces;
    };
    // Names show a character the font lacks as a visible box of its own.
    EXPECT_GT(strokeRules(static_cast<std::uint8_t>(kReplacementGlyph)), 0);
    EXPECT_NE(StrokeFont::glyph(static_cast<std::uint8_t>(kReplacementGlyph)).strokes,
              StrokeFont::glyph('?').strokes);
    for (int code = 32; code <= 126; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(strokeRules(c) == 0, code == ' ') << char(code);

        const BitmapFont::Glyph& b = BitmapFont::glyph(c);
        EXPECT_TRUE(BitmapFont::hasGlyph(c));
        EXPECT_EQ(b == BitmapFont::Glyph{}, code == ' ') << char(code);
    }
    for (const int glyph : {16, 17, 18, 24, 25}) {
        const auto code = static_cast<std::uint8_t>(glyph);
        EXPECT_TRUE(BitmapFont::hasGlyph(code));
        EXPECT_NE(BitmapFont::glyph(code), BitmapFont::Glyph{});
    }
    EXPECT_FALSE(BitmapFont::hasGlyph(200));
    EXPECT_EQ(BitmapFont::glyph(200), BitmapFont::Glyph{});
    EXPECT_EQ(StrokeFont::glyph(200).advance, StrokeFont::glyph(' ').advance);

    // The average advance of the letters and digits at size 4 is about 5 pixels.
    int sum = 0, count = 0;
    for (int code = 32; code <= 126; ++code) {
        if (!std::isalnum(code))
            continue;
        sum += StrokeFont::glyph(static_cast<std::uint8_t>(code)).advance;
        ++count;
    }
    EXPECT_NEAR(double(sum) / count, 5.0, 0.3);
}

// Each caption of the screen tables against the room its control gives it (positions relative to
// the control). Buttons and title bars centre their captions in TitleStyle; labels stand left in
// LabelStyle before their value box; values stand right in ValueStyle inside their value box.
TEST(Fonts, CaptionsFitTheirControls) {
    enum Kind { Button, Title, Label, Value };
    struct Case {
        Kind kind;
        const char* text;
        int at;    // the caption's x
        int from;  // first column the text may use
        int to;    // last column the text may use
    };
    std::vector<Case> cases;
    // Buttons: the bevelled face spans columns 1 .. w - 4.
    const auto button = [&](const char* text, int w, int at) {
        cases.push_back({Button, text, at, 1, w - 4});
    };
    button("Help", 41, 20);
    button("Param", 51, 25);
    button("Export", 51, 25);
    button("Mode", 38, 19);
    button("Quit", 38, 18);
    button("Hz/PPM", 51, 25);
    button("Offset", 44, 21);
    button("FullSpectrum", 81, 40);
    button("Config", 51, 24);
    button("BaseLine", 61, 30);
    button("OK", 71, 35);
    button("Cancel", 71, 35);
    button("Save", 71, 35);
    button("Save To File", 101, 50);
    button("Restore", 71, 35);
    button("Exit", 60, 30);
    button("Exit", 41, 20);
    // Title bars: inside their frame.
    const auto title = [&](const char* text, int w, int at) {
        cases.push_back({Title, text, at, 1, w - 2});
    };
    title("Files List", 137, 69);
    title("Warning", 341, 170);
    title("Input/Output Error", 341, 170);
    title("Quit Program", 341, 170);
    title("System Configuration", 401, 200);
    title("Spectrum Parameters", 300, 150);
    title("Help", 401, 200);
    // Labels: from their offset up to the column before the value box.
    const auto label = [&](const char* text, int at, int box) {
        cases.push_back({Label, text, at, at, box - 1});
    };
    label("Left PPM", 4, 50);
    label("Hz", 4, 20);
    label("PPM", 4, 40);
    label("Right PPM", 4, 55);
    for (const char* l : {"SPSIZE", "SFREQ", "SPWIDTH", "OFFSET", "HZ/PNT"})
        label(l, 4, 53);
    for (const char* l : {"Spectra Color", "Cursor Color", "Scale Color", "Mark Color"}) {
        label(l, 14, 90);
    }
    for (const char* l : {"Mouse Delay", "Beep Delay", "Sort Order"})
        label(l, 14, 110);
    label("Export Standart", 14, 100);
    // Values: inside the value box, ending left of the value offset.
    const auto value = [&](const char* text, int at, int box, int boxWidth) {
        cases.push_back({Value, text, at, box, box + boxWidth - 1});
    };
    for (const char* name :
         {"Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "LightGray", "DarkGray",
          "LightBlue", "LightGreen", "LightCyan", "LightRed", "LightMagenta", "Yellow", "White"}) {
        value(name, 170, 90, 90);
    }
    for (const char* name : {"default", "CALM", "XL100", "PCNMR", "DISNMR", "WINNMR",
                             "UXNMR BINARY", "UXNMR ASCII", "WINNMR ASCII"}) {
        value(name, 179, 100, 79);
    }
    for (const char* name : {"Unsorted", "Name", "Extension"})
        value(name, 170, 110, 70);
    value("-1234.567", 103, 50, 52);   // status line, Left PPM
    value("-12345.678", 83, 20, 62);   // status line, Hz
    value("-12345.678", 121, 53, 70);  // parameter boxes

    Framebuffer screen;
    Graphics g(screen);
    g.initGraph();
    for (const Case& c : cases) {
        const int justify = c.kind == Label   ? kLeftText
                            : c.kind == Value ? kRightText
                                              : kCenterText;
        g.clearDevice();
        g.setTextStyle(kSmallFont, kHorizontalDir, 4);
        g.setTextJustify(justify, kCenterText);
        g.outTextXY(c.at + 100, 50, c.text);  // 100 to the right, so that nothing is cut
        const PixelBox ink = test::boxOf(test::inkOf(screen));
        EXPECT_GE(ink.left - 100, c.from) << c.text;
        EXPECT_LE(ink.right - 100, c.to) << c.text;
    }
}

}  // namespace
}  // namespace qolmar
