// Painting on a scaled screen: at a device pixel ratio of 2 every logical
// pixel becomes a 2 x 2 block where it is geometry (bands, lines, the glyph
// cell), text is drawn at device resolution, and the caption is cut at the
// same character as at 1. Also the colour schemes system colours resolve through.

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/graphics/ColorScheme.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/headlabel/KelHeadLabelAccess_p.h>
#include <kelhead/platform/DesktopColors.h>

#include "Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using namespace kelhead;

namespace {

TColor At(const TBitmap& b, int x, int y) { return PixelToColor(b.Pixel(x, y)); }

bool Near(TColor c, TColor target, int tolerance = 64) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((c >> shift) & 0xFF) - int((target >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

constexpr TColor kGlyphA = clRed, kGlyphB = clLime, kText = clYellow, kLine = clFuchsia;

// A 4 x 4 glyph of two colours in 2 x 2 checks; its bottom-left pixel (the
// transparent colour) is white, so one check corner is left out.
TBitmap CheckedGlyph() {
  TBitmap b;
  b.SetSize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b.SetPixel(x, y, ((x / 2 + y / 2) % 2) ? kGlyphB : kGlyphA);
  b.SetPixel(0, 3, clWhite);
  return b;
}

struct TScaledLabel {
  TForm Form{nullptr};
  TKelHeadLabel* Label;
  TScaledLabel() {
    Form.SetBounds(0, 0, 200, 40);
    Form.SetColor(0x123456);
    Label = new TKelHeadLabel(&Form);
    Label->SetParent(&Form);
    Label->SetAutoBounds(false);
    Label->SetBounds(0, 0, 150, 21);
    Label->Gradient()->SetStartColor(clNavy);
    Label->Gradient()->SetEndColor(clWhite);
    Label->Gradient()->SetColorSteps(8);
    Label->SetBoundLines(BoundLineBit(blTop) | BoundLineBit(blRight));
    Label->SetBoundColor(kLine);
    const TBitmap glyph = CheckedGlyph();
    Label->SetGlyph(&glyph);
    TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    font.SetColor(kText);
    Label->Font()->Assign(font);
    Label->SetCaption("The quick brown fox jumps over the lazy dog");
  }
};

// Last column (in the picture's pixels) holding the caption colour.
int LastTextColumn(const TBitmap& b, int height) {
  int last = -1;
  for (int x = 0; x < b.Width(); ++x)
    for (int y = 0; y < height; ++y)
      if (Near(At(b, x, y), kText, 40)) last = x;
  return last;
}

TEST(ScaledRenderTest, GeometryScalesByTheRatio) {
  TScaledLabel one, two;
  const TBitmap a = RenderToBitmap(&one.Form);
  const TBitmap b = RenderToBitmap(&two.Form, 2.0);
  ASSERT_EQ(b.Width(), 400);
  ASSERT_EQ(b.Height(), 80);
  struct Point {
    const char* what;
    int x, y;
  };
  // Logical points away from text: bands (bounds at MulDiv(i, 150, 8)), the
  // top and right bound lines, the glyph's checks and its transparent corner.
  const Point points[] = {
      {"first band", 10, 12},         {"band 1 ends at 37", 37, 18}, {"band 2 starts at 38", 38, 18},
      {"last band", 140, 18},         {"top line", 60, 0},           {"right line", 149, 10},
      {"outside the label", 170, 30}, {"glyph check", 5, 9},         {"glyph other check", 7, 9},
      {"transparent corner", 5, 11},  {"below the glyph", 6, 14},
  };
  for (const Point& p : points) {
    const TColor logical = At(a, p.x, p.y);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        EXPECT_EQ(At(b, 2 * p.x + dx, 2 * p.y + dy), logical) << p.what << " +" << dx << "," << dy;
  }
  // The glyph really is there, scaled by whole pixels (nearest neighbour).
  EXPECT_EQ(At(a, 5, 9), kGlyphA);
  EXPECT_EQ(At(a, 7, 9), kGlyphB);
  // Height of the label: 21 logical rows, 42 device rows, then the form.
  EXPECT_NE(At(b, 100, 41), At(b, 100, 42));
}

TEST(ScaledRenderTest, CaptionIsCutAtTheSameCharacterAndDrawnCrisp) {
  TScaledLabel one, two;
  EXPECT_EQ(TKelHeadLabelAccess::FitCaption(*one.Label, 14), TKelHeadLabelAccess::FitCaption(*two.Label, 14));
  const TBitmap a = RenderToBitmap(&one.Form);
  const TBitmap b = RenderToBitmap(&two.Form, 2.0);
  const int lastOne = LastTextColumn(a, 21);
  const int lastTwo = LastTextColumn(b, 42);
  ASSERT_GT(lastOne, 0);
  // The dots end where they end at 1, in device pixels.
  EXPECT_NEAR(lastTwo, 2 * lastOne + 1, 3);
  // Drawn at device resolution: not every text pixel comes in a 2 x 2 block.
  bool finer = false;
  for (int y = 0; y < 42 && !finer; y += 2)
    for (int x = 30; x < 2 * lastOne && !finer; x += 2)
      finer = At(b, x, y) != At(b, x + 1, y) || At(b, x, y) != At(b, x, y + 1);
  EXPECT_TRUE(finer);
}

TEST(ScaledRenderTest, RatioOutOfRangeIsRefused) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 10, 10);
  for (double bad : {0.0, -1.0, 4.5}) EXPECT_THROW(RenderToBitmap(&form, bad), EInvalidOperation) << bad;
  EXPECT_EQ(RenderToBitmap(&form, 1.5).Width(), 15);
}

bool HaveTahoma() {
  return std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf") &&
         std::filesystem::exists("/usr/share/wine/fonts/tahomabd.ttf");
}

constexpr double kScales[] = {1.0, 1.25, 1.5, 2.0};

// How far two pictures of the same size differ, summed over every channel of
// every pixel: drawn with and without a text, the text's ink.
long long Difference(const TBitmap& a, const TBitmap& b) {
  long long sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TColor p = At(a, x, y), q = At(b, x, y);
      for (int shift : {0, 8, 16}) sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
    }
  return sum;
}

// The demo's bold texts, in the face that keeps its bold in its bitmaps only
// (whose bold outlines are as light as its regular ones): bold carries
// clearly more ink than regular at every scale, bitmaps or not.
TEST(ScaledRenderTest, BoldTextStaysBoldAtEveryScale) {
  if (!HaveTahoma()) GTEST_SKIP() << "Tahoma (fonts-wine) is not installed";
  struct Text {
    const char* what;
    std::function<void(TMainForm&, TFontStyles)> setStyle;
    std::function<void(TMainForm&)> remove;
  };
  const Text texts[] = {
      {"Doubleclick the header!", [](TMainForm& f, TFontStyles s) { f.Label3->Font()->SetStyle(s); },
       [](TMainForm& f) { f.Label3->SetCaption(""); }},
      {"sub-caption Proxy", [](TMainForm& f, TFontStyles s) { f.KelHeadLabel2->SubCaption()->SetStyle(s); },
       [](TMainForm& f) { f.KelHeadLabel2->SubCaption()->SetCaption(""); }},
  };
  for (const Text& text : texts)
    for (double scale : kScales) {
      auto ink = [&](TFontStyles style) {
        TMainForm form(nullptr);
        text.setStyle(form, style);
        const TBitmap shown = RenderToBitmap(&form, scale);
        text.remove(form);
        return Difference(shown, RenderToBitmap(&form, scale));
      };
      const long long regular = ink(0), bold = ink(FontStyleBit(fsBold));
      ASSERT_GT(regular, 0) << text.what << " at " << scale;
      EXPECT_GT(bold * 100, regular * 125)
          << text.what << " at " << scale << ": bold " << bold << ", regular " << regular;
    }
}

// The demo's one-pixel lines at every scale: the panel's bevel on all four
// sides (its bottom row included, under the status label), the header's
// bound lines and the status label's top line each hold at least one device
// row (or column) in their colour along their whole length.
TEST(ScaledRenderTest, BevelsAndBoundLinesAreWholeAtEveryScale) {
  struct Line {
    const char* what;
    bool horizontal;
    int at, from, to;  // logical row (column) and the span along it, [from, to)
    TColor color;
  };
  const TColor light = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  const Line lines[] = {
      {"panel top", true, 0, 0, 355, light},       {"panel left", false, 0, 0, 150, light},
      {"panel bottom", true, 149, 1, 355, shadow}, {"panel right", false, 354, 1, 150, shadow},
      {"header top", true, 1, 1, 354, clGray},     {"header bottom", true, 21, 1, 354, clGray},
      {"header left", false, 1, 1, 22, clGray},    {"header right", false, 353, 1, 22, clGray},
      {"status top", true, 134, 1, 354, clGray},
  };
  for (double scale : kScales) {
    TMainForm form(nullptr);
    const TBitmap b = RenderToBitmap(&form, scale);
    for (const Line& line : lines) {
      // Device pixels along the line, a logical pixel in from either end.
      const int first = int(std::ceil((line.from + 1) * scale)), last = int(std::floor((line.to - 1) * scale)) - 1;
      bool whole = false;
      for (int d = int(std::floor(line.at * scale)); d < int(std::ceil((line.at + 1) * scale)) && !whole; ++d) {
        whole = true;
        for (int along = first; along <= last && whole; ++along)
          whole = (line.horizontal ? At(b, along, d) : At(b, d, along)) == line.color;
      }
      EXPECT_TRUE(whole) << line.what << " at " << scale;
    }
  }
}

TEST(ColorSchemeTest, DarkSchemeColoursTheFormAndItsText) {
  const TSystemColors dark = DarkSystemColors();
  TForm form(nullptr);
  form.SetBounds(0, 0, 120, 30);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetCaption("WWWW");
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-20);
  label->Font()->Assign(font);  // clWindowText, on the label's clBtnFace
  const TBitmap classic = RenderToBitmap(&form);
  const TSystemColors previous = SetSystemColors(dark);
  const TBitmap shown = RenderToBitmap(&form);
  SetSystemColors(previous);
  EXPECT_EQ(At(shown, 110, 25), dark[15]);  // the form: clBtnFace
  EXPECT_EQ(At(classic, 110, 25), ClassicSystemColors()[15]);
  EXPECT_NE(dark[15], ClassicSystemColors()[15]);
  bool textInDark = false;
  for (int x = 0; x < 60 && !textInDark; ++x)
    for (int y = 0; y < 24 && !textInDark; ++y) textInDark = At(shown, x, y) == dark[8];  // clWindowText
  EXPECT_TRUE(textInDark);
  // Plain colours never change with the scheme.
  EXPECT_EQ(ColorToRGB(clNavy), clNavy);
}

}  // namespace
