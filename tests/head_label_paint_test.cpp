// Header label painting, checked on the pixels of an off-screen render:
// gradient bands, bound lines, the glyph cell with its shrink rules, a glyph
// with an alpha channel, and where and how the caption and sub-caption are
// drawn.

#include <kelhead/controls/Forms.h>
#include <kelhead/graphics/AlphaKey.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/headlabel/KelHeadLabelAccess_p.h>
#include <kelhead/platform/ImageFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// Add gives every fixture label this flat gsNone fill, so any pixel that is not glyph, text or a
// bound line reads back as exactly this value.
constexpr TColor kBackground = clNavy;   // flat label background in most cases
// The fixture paints the form in this colour, so the column just past a 100-wide label at x = 0
// must read it, which shows that the label paints nothing beyond its own bounds.
constexpr TColor kFormColor = 0x123456;  // differs from everything a label paints
constexpr TColor kTextColor = clYellow;
constexpr TColor kGlyphColor = clRed;

// Red goes in the low byte, green in bits 8 to 15 and blue in bits 16 to 23, the order At returns.
// For example, Rgb(3, 3, 129) is 0x810303.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }
constexpr TColor Grey(int v) { return Rgb(v, v, v); }

// Pixels are stored in the bitmap's own format, so each one goes through PixelToColor before it is
// compared with a TColor built by Rgb or taken from a constant.
TColor At(const TBitmap& b, int x, int y) { return PixelToColor(b.Pixel(x, y)); }

// Antialiased text edges blend into the background; the cores keep the font colour.
bool Near(TColor c, TColor target) {
  // Only the three colour bytes are compared, each allowing a difference of up to 64. For example,
  // 0x20E0F0 passes as yellow (0x00FFFF) with differences of 15, 31 and 32.
  for (int shift : {0, 8, 16})
    if (std::abs(((c >> shift) & 0xFF) - ((target >> shift) & 0xFF)) > 64) return false;
  return true;
}

// The fixture labels, LinearFit and ExpectedFit all take their font from here. Widths measured by
// the tests therefore agree with the label's own widths only while every one of them uses this
// function.
TFont CaptionFont() {
  TFont f;
  f.SetName("Arial");
  f.SetSize(10);
  f.SetStyle(FontStyleBit(fsBold));
  f.SetColor(kTextColor);
  return f;
}

// A solid cell whose only transparent pixel is the bottom-left one, so the
// drawn rectangle is the bounding box of the glyph colour.
TBitmap SolidGlyph(int width, int height, TColor color = kGlyphColor) {
  TBitmap b;
  b.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, color);
  // This is set after the fill so it overwrites one glyph-coloured pixel. The drawing treats that
  // colour as transparent, so a test sees glyph colour everywhere in the cell but at that corner.
  b.SetPixel(0, height - 1, clWhite);
  return b;
}

// Labels made by Add are given the form as both owner and parent. The tests never delete them and
// only keep raw pointers to them.
struct TPaintFixture {
  TForm Form{nullptr};
  TPaintFixture() {
    // At 600 x 200 there is room for the reference labels that tests place at y = 100, up to 590
    // pixels wide and beside a label at the top.
    Form.SetBounds(0, 0, 600, 200);
    Form.SetColor(kFormColor);
  }
  // A label with a fixed size, a flat background and the caption font.
  TKelHeadLabel* Add(int left, int top, int width, int height) {
    auto* label = new TKelHeadLabel(&Form);
    label->SetParent(&Form);
    // This is switched off before SetBounds so that the pixel loops can assume the label is
    // exactly the width and height passed in.
    label->SetAutoBounds(false);
    label->SetBounds(left, top, width, height);
    label->Gradient()->SetStyle(gsNone);
    label->Gradient()->SetStartColor(kBackground);
    label->Font()->Assign(CaptionFont());
    return label;
  }
  // Each call renders the whole form again. A test can change a label between two calls and
  // compare the bitmaps it gets.
  TBitmap Render() { return RenderToBitmap(&Form); }
};

// Columns of the label's area holding text-coloured pixels.
struct TColumns {
  // -1 means no column held the colour. The sub-caption test checks First == -1 to show that
  // nothing was drawn.
  int First = -1, Last = -1;
};
// The scan goes column by column and stops at the first matching pixel of each column. First is
// the leftmost matching column and Last the rightmost, and columns between them may hold no match.
TColumns TextColumns(const TBitmap& b, const TRect& area, TColor color = kTextColor) {
  TColumns c;
  for (int x = area.Left; x < area.Right; ++x)
    for (int y = area.Top; y < area.Bottom; ++y)
      if (Near(At(b, x, y), color)) {
        if (c.First < 0) c.First = x;
        c.Last = x;
        break;
      }
  return c;
}

// This compares rectangle ra of a with a rectangle of the same size in b whose top-left corner is
// originB. The tests pass the same bitmap twice, to compare a label with a reference label 100
// rows below it.
bool SamePixels(const TBitmap& a, const TRect& ra, const TBitmap& b, TPoint originB) {
  for (int y = ra.Top; y < ra.Bottom; ++y)
    for (int x = ra.Left; x < ra.Right; ++x)
      if (a.Pixel(x, y) != b.Pixel(originB.X + x - ra.Left, originB.Y + y - ra.Top)) return false;
  return true;
}

// FitCases relies on this sentence being cut at 150 pixels and shown whole at 500.
const std::string kFox = "The quick brown fox jumps over the lazy dog";

// The fitting rule spelled out plainly, on a canvas of its own in the caption
// font: drop one character at a time.
std::string LinearFit(const std::string& caption, int available) {
  // A caption that fits comes back unchanged. Otherwise characters come off the end until the rest
  // fits. The width of the dots is not counted here, because ExpectedFit has already subtracted it
  // from available.
  TCanvas canvas;
  canvas.SetFont(CaptionFont());
  std::string t = caption;
  if (canvas.TextWidth(t) > available) {
    while (!t.empty()) {
      t.pop_back();
      if (canvas.TextWidth(t) <= available) break;
    }
  }
  // Dots are added only when something was cut and something is left. A caption where no character
  // fits comes back empty, without dots.
  return (!t.empty() && t.size() < caption.size()) ? t + "..." : t;
}

// What a caption drawn from x on a label `width` wide is cut to, from the
// layout as drawn: the sub-caption text as shown, its default 8-pixel margin
// and "... " are kept free at the right, all measured in the caption font.
std::string ExpectedFit(const std::string& caption, int width, int x, const std::string& subCaptionShown = "") {
  // Example: width 150, x 5 and no sub-caption leave 150 - (5 + 0 + 8 + width of "... ") for the
  // text. The 8-pixel margin is reserved even when the sub-caption is empty.
  TCanvas measure;
  measure.SetFont(CaptionFont());
  return LinearFit(caption, width - (x + measure.TextWidth(subCaptionShown) + 8 + measure.TextWidth("... ")));
}

// Puts the caption font back on the canvas, as it is while the caption is drawn.
void CaptionFontOnCanvas(TKelHeadLabel& label) { label.Canvas()->SetFont(*label.Font()); }

// ---- background ----

TEST(HeadLabelGradientTest, DefaultBandsRunGrayToSilverOverOneHundredColumns) {
  // The end colour is left at its default. Each of the 64 bands is one grey step brighter than the
  // one before, so band i is 128 + i and the last band is 191.
  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 100, 20);
  label->Gradient()->SetStyle(gsLeft);
  label->Gradient()->SetStartColor(clGray);
  const TBitmap b = f.Render();

  std::vector<int> starts;
  for (int x = 0; x < 100; ++x) {
    // With gsLeft every row must equal row 0, so colour may change only along x. A column where
    // the colour changes is recorded as the start of a band.
    for (int y = 1; y < 20; ++y) ASSERT_EQ(At(b, x, y), At(b, x, 0)) << x << "," << y;
    if (x == 0 || At(b, x, 0) != At(b, x - 1, 0)) starts.push_back(x);
  }
  ASSERT_EQ(starts.size(), 64u);
  // These starts match i * 100 / 64 rounded to the nearest column. For example, band 3 starts at
  // 4.69, which rounds to 5, so some bands are one column wide and others two.
  EXPECT_EQ(std::vector<int>(starts.begin(), starts.begin() + 8), (std::vector<int>{0, 2, 3, 5, 6, 8, 9, 11}));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(At(b, starts[i], 0), Grey(128 + i)) << "band " << i;
  EXPECT_EQ(At(b, 99, 0), Grey(191));
  // Column 100 is the first one outside the label, so it must show the form colour.
  EXPECT_EQ(At(b, 100, 0), kFormColor);
  // The access helper exposes the label's colour table, whose first and last entries must be the
  // colours of the first and last bands painted.
  EXPECT_EQ(TKelHeadLabelAccess::Colors(*label)[0], Grey(128));
  EXPECT_EQ(TKelHeadLabelAccess::Colors(*label)[63], Grey(191));
}

// Setup adjusts the label's gradient for one case. Expected is called for every pixel of the
// label, and returns nullopt where any colour is accepted.
struct TBackgroundCase {
  const char* Name;
  std::function<void(TGradient&)> Setup;
  int Width, Height;
  // Expected colour at a pixel of the label, or nothing where any will do.
  std::function<std::optional<TColor>(int x, int y)> Expected;
};

std::vector<TBackgroundCase> BackgroundCases() {
  return {
      {"navy to white, one column per band",
       [](TGradient& g) {
         g.SetStyle(gsLeft);
         g.SetStartColor(clNavy);
         g.SetEndColor(clWhite);
       },
       64, 10,
       [](int x, int) -> std::optional<TColor> {
         switch (x) {
           case 0:
             return clNavy;
           case 1:
             return Rgb(3, 3, 129);
           case 2:
             return Rgb(7, 7, 131);
           case 63:
             return Rgb(251, 251, 253);
           default:
             return std::nullopt;
         }
       }},
      {"gsBottom puts the light start colour at the bottom",
       [](TGradient& g) {
         g.SetStyle(gsBottom);
         g.SetStartColor(clWhite);
         g.SetEndColor(clSilver);
       },
       10, 64,
       [](int, int y) -> std::optional<TColor> {
         if (y <= 1) return Grey(192);
         if (y == 2) return Grey(193);
         if (y == 63) return Grey(254);
         return std::nullopt;
       }},
      {"gsTop on 21 rows skips empty bands",
       [](TGradient& g) {
         g.SetStyle(gsTop);
         g.SetStartColor(clGray);
       },
       30, 21,
       [](int, int y) -> std::optional<TColor> {
         if (y == 0) return Grey(129);
         if (y == 1) return Grey(132);
         if (y == 20) return Grey(190);  // band 63 is empty as well
         return std::nullopt;
       }},
      {"gsNone fills with the start colour",
       [](TGradient& g) {
         g.SetStyle(gsNone);
         g.SetStartColor(clRed);
       },
       40, 12, [](int, int) -> std::optional<TColor> { return clRed; }},
      {"gsNone resolves a system colour",
       [](TGradient& g) {
         g.SetStyle(gsNone);
         g.SetStartColor(clBtnFace);
       },
       40, 12, [](int, int) -> std::optional<TColor> { return ColorToRGB(clBtnFace); }},
      {"a gradient takes a system colour's raw low bytes",
       [](TGradient& g) {
         g.SetStyle(gsLeft);
         g.SetColorSteps(1);
         g.SetStartColor(clBtnFace);
       },
       40, 12, [](int, int) -> std::optional<TColor> { return TColor(clBtnFace & 0xFFFFFF); }},
      {"one step is the first colour everywhere",
       [](TGradient& g) {
         g.SetStyle(gsLeft);
         g.SetColorSteps(1);
         g.SetStartColor(clNavy);
         g.SetEndColor(clWhite);
       },
       40, 12, [](int, int) -> std::optional<TColor> { return clNavy; }},
      {"one step with gsRight starts from the end colour",
       [](TGradient& g) {
         g.SetStyle(gsRight);
         g.SetColorSteps(1);
         g.SetStartColor(clNavy);
         g.SetEndColor(clWhite);
       },
       40, 12, [](int, int) -> std::optional<TColor> { return clWhite; }},
  };
}

TEST(HeadLabelGradientTest, BackgroundCoversTheLabelAsDeclared) {
  for (const TBackgroundCase& c : BackgroundCases()) {
    SCOPED_TRACE(c.Name);
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, c.Width, c.Height);
    c.Setup(*label->Gradient());
    const TBitmap b = f.Render();
    int checked = 0;
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x)
        if (const auto expected = c.Expected(x, y)) {
          ++checked;
          ASSERT_EQ(At(b, x, y), *expected) << x << "," << y;
        }
    // A case whose Expected returned nullopt for every pixel would otherwise pass without checking
    // anything.
    EXPECT_GT(checked, 0);
  }
}

// A gsLeft render first fills the colour table, whose entry 0 is then the start colour. A later
// gsNone render with a different colour must leave every entry as it was.
TEST(HeadLabelGradientTest, FlatFillLeavesTheColourTableAlone) {
  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 100, 20);
  label->Gradient()->SetStyle(gsLeft);
  f.Render();
  // auto drops any reference, so table is a copy that later renders cannot change.
  const auto table = TKelHeadLabelAccess::Colors(*label);
  ASSERT_EQ(table[0], kBackground);
  label->Gradient()->SetStyle(gsNone);
  label->Gradient()->SetStartColor(clRed);
  f.Render();
  EXPECT_EQ(TKelHeadLabelAccess::Colors(*label), table);
}

// ---- bound lines ----

TEST(HeadLabelBoundLinesTest, EachLineLeavesOutItsEndPoint) {
  const int W = 50, H = 20;
  // The four lines are independent bits, so 0 to 15 covers every combination of left, top, right
  // and bottom.
  for (TBoundLines lines = 0; lines < 16; ++lines) {
    SCOPED_TRACE(int(lines));
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, W, H);
    label->SetBoundColor(clRed);
    label->SetBoundLines(lines);
    const TBitmap b = f.Render();
    auto has = [&](TBoundLine l) { return (lines & BoundLineBit(l)) != 0; };
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // Each line stops one pixel before its far end. The left and right lines leave out the
        // bottom row and the top and bottom lines leave out the right column, so the bottom-right
        // corner is never drawn in the bound colour.
        const bool lined = (has(blLeft) && x == 0 && y < H - 1) || (has(blTop) && y == 0 && x < W - 1) ||
                           (has(blRight) && x == W - 1 && y < H - 1) || (has(blBottom) && y == H - 1 && x < W - 1);
        ASSERT_EQ(At(b, x, y), lined ? clRed : kBackground) << x << "," << y;
      }
  }
}

// ---- glyph ----

TEST(HeadLabelGlyphTest, DrawsOnlyTheLeftCellTransparently) {
  // The strip is 32 x 16. Two square cells give NumGlyphs 2. The right cell is lime, a colour the
  // expected picture never contains, so any pixel of it that was drawn would fail the check.
  TBitmap strip;
  strip.SetSize(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) strip.SetPixel(x, y, x < 16 ? kGlyphColor : clLime);
  // Pixel (3, 3) is given the bottom-left pixel's colour, so it is transparent too. This shows
  // that every pixel of that colour is left out, not just the corner.
  strip.SetPixel(3, 3, clWhite);  // the bottom-left pixel's colour: left out
  strip.SetPixel(0, 15, clWhite);

  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 200, 30);
  label->SetGlyph(&strip);
  ASSERT_EQ(label->NumGlyphs(), 2);
  const TBitmap b = f.Render();
  // The cell is placed at the default Margin of 5 and centred vertically, with its top at (30 -
  // 16) / 2 = 7.
  const TRect cell = Bounds(5, (30 - 16) / 2, 16, 16);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 200; ++x) {
      TColor expected = kBackground;
      if (cell.Contains({x, y}) && strip.Pixel(x - cell.Left, y - cell.Top) != ColorToPixel(clWhite))
        expected = kGlyphColor;
      ASSERT_EQ(At(b, x, y), expected) << x << "," << y;
    }
}

struct TShrinkCase {
  const char* Name;
  int LabelWidth, LabelHeight;
  int CellWidth, CellHeight;
  TRect Drawn;  // empty: nothing drawn
};

TEST(HeadLabelGlyphTest, OversizedCellsShrinkByTheDeclaredRules) {
  // Traced: at 100 x 10 the height becomes 10 - 2 = 8, a cut of 4, so the width is 18 - 4 / 4 = 17
  // and the top is (10 - 8) / 2 = 1. At 20 x 100 the width becomes 18, a cut of 12, so the height
  // is 60 - 48 = 12 and the top is 44. At 20 x 10 the height would be 20 - 48, so nothing is
  // drawn.
  const TShrinkCase cases[] = {
      {"fits: drawn unscaled", 353, 21, 18, 18, Bounds(5, 1, 18, 18)},
      {"too high: height - 2, width less a quarter of the cut", 100, 10, 18, 12, Bounds(5, 1, 17, 8)},
      {"too wide: width - 2, height less four times the cut", 20, 100, 30, 60, Bounds(5, 44, 18, 12)},
      {"too wide and then nothing left of the height", 20, 10, 30, 20, TRect{}},
  };
  for (const TShrinkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, c.LabelWidth, c.LabelHeight);
    const TBitmap glyph = SolidGlyph(c.CellWidth, c.CellHeight);
    label->SetGlyph(&glyph);
    const TBitmap b = f.Render();
    // What shows is the drawn rectangle cut to the label. Its bottom-left
    // pixel shows the background when scaling samples the transparent one.
    TRect visible = c.Drawn;
    // Only the right side can go past the label here. For example, in the too-wide case the drawn
    // rectangle ends at 23 but the label is 20 wide.
    visible.Right = std::min(visible.Right, c.LabelWidth);
    const TPoint bottomLeft{visible.Left, visible.Bottom - 1};
    for (int y = 0; y < c.LabelHeight; ++y)
      for (int x = 0; x < c.LabelWidth; ++x) {
        const TColor seen = At(b, x, y);
        // The scaled corner pixel is accepted either as glyph colour or as background, because it
        // may be sampled from the transparent source pixel.
        if (TPoint{x, y} == bottomLeft && seen == kBackground) continue;
        ASSERT_EQ(seen, visible.Contains({x, y}) ? kGlyphColor : kBackground) << x << "," << y;
      }
  }
}

TEST(HeadLabelGlyphTest, NothingIsDrawnOutsideTheLabel) {
  struct TOutsideCase {
    const char* Name;
    TRect Bounds;
    int Margin;
    int CellWidth, CellHeight;
  };
  // The cases are a glyph far larger than a 1 x 1 label, a cell wider than its label, and a margin
  // of 200 that places the cell wholly past a 20-wide label's right edge.
  const TOutsideCase cases[] = {
      {"1 x 1 label, 64 x 64 glyph", Bounds(100, 50, 1, 1), 5, 64, 64},
      {"cell wider than the label", Bounds(100, 50, 20, 100), 5, 30, 60},
      {"margin beyond the right edge", Bounds(100, 50, 20, 30), 200, 16, 16},
  };
  for (const TOutsideCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPaintFixture f;
    // The neighbour sits below the label in z-order, so an overflow would land on it.
    TKelHeadLabel* neighbour = f.Add(c.Bounds.Right, c.Bounds.Top, 60, 100);
    neighbour->Gradient()->SetStartColor(clTeal);
    TKelHeadLabel* label = f.Add(c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(), c.Bounds.Height());
    // The narrowing cast is lossless because every margin used here, up to 200, fits in a byte.
    label->SetMargin(std::uint8_t(c.Margin));
    const TBitmap before = f.Render();
    const TBitmap glyph = SolidGlyph(c.CellWidth, c.CellHeight);
    label->SetGlyph(&glyph);
    // Only pixels outside the label are compared, so whatever the glyph does inside the label does
    // not matter to this test.
    const TBitmap after = f.Render();
    for (int y = 0; y < before.Height(); ++y)
      for (int x = 0; x < before.Width(); ++x)
        if (!c.Bounds.Contains({x, y})) {
          ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
        }
  }
}

// A glyph strip read from a PNG file: two 18 x 18 cells. The left one is
// made of 6 x 9 blocks of the colours below; the right one is opaque yellow.
struct TAlphaBlock {
  const char* What;
  int Column, Row;
  std::uint32_t Argb;
};
const TAlphaBlock kAlphaBlocks[] = {
    {"wholly transparent magenta", 0, 0, 0x00FF00FF},
    {"half red", 1, 0, 0x80FF0000},
    {"quarter white", 2, 0, 0x40FFFFFF},
    {"opaque green, the bottom-left pixel's", 0, 1, 0xFF00A000},
    {"opaque magenta", 1, 1, 0xFFFF00FF},
    {"three-quarter blue", 2, 1, 0xC00000FF},
};
constexpr std::uint32_t kRightCell = 0xFFFFFF00;

// Source over: the picture's colour by its alpha, the background by the rest.
TColor Blend(std::uint32_t argb, TColor background) {
  // Example: half red (alpha 0x80) over navy gives red (255 * 128 + 127) / 255 = 128 and blue (128
  // * 127 + 127) / 255 = 64, so the result is Rgb(128, 0, 64). Adding 127 before dividing rounds
  // to the nearest value.
  const std::uint32_t a = argb >> 24, rgb = static_cast<std::uint32_t>(PixelToColor(argb));
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const std::uint32_t s = (rgb >> shift) & 0xFF, d = (std::uint32_t(background) >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return TColor(out);
}

// Each colour byte may differ by 1, to allow for the drawing rounding its blend differently from
// Blend.
bool WithinOne(TColor c, TColor target) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((c >> shift) & 0xFF) - int((target >> shift) & 0xFF)) > 1) return false;
  return true;
}

// The strip as the designer stores a picture of another format than BMP.
TBitmap AlphaStripFromPng() {
  // The macro and the path literal are joined into one string at compile time. The decoded ARGB
  // image is encoded with its alpha and loaded into the bitmap from that data.
  const TArgbImage png = ReadImageFile(KELHEAD_SOURCE_DIR "/tests/images/glyph-strip-alpha.png");
  TBitmap strip;
  strip.LoadFromData(EncodeWithAlpha(png));
  return strip;
}

TEST(HeadLabelGlyphTest, PngGlyphIsReadWithItsAlphaExactly) {
  const TBitmap strip = AlphaStripFromPng();
  ASSERT_EQ(strip.Width(), 36);
  ASSERT_EQ(strip.Height(), 18);
  EXPECT_TRUE(strip.HasAlpha());
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 36; ++x) {
      // Every pixel in the left cell falls into one of the six blocks, through x / 6 and y / 9, so
      // the 0u fallback is never reached. Pixels in the right cell must be kRightCell.
      const std::uint32_t expected = x < 18 ? [&] {
        for (const TAlphaBlock& block : kAlphaBlocks)
          if (block.Column == x / 6 && block.Row == y / 9) return block.Argb;
        return 0u;
      }() : kRightCell;
      // The comparison is exact ARGB, so the wholly transparent block must keep its magenta colour
      // bits as well as its zero alpha.
      ASSERT_EQ(strip.Pixel(x, y), expected) << x << "," << y;
    }
}

// The left cell is laid over the label by its alpha, unscaled, stretched by
// the shrink rules and on scaled screens, where nearest-neighbour sampling
// keeps each block's colour. Its bottom-left pixel is no transparent colour.
TEST(HeadLabelGlyphTest, PngGlyphIsDrawnBlendedByItsAlpha) {
  struct TAlphaGlyphCase {
    const char* Name;
    double Scale;
    int LabelHeight;
    TRect Drawn;  // logical
  };
  // The shrunk rectangle follows the shrink rules: the height becomes 12 - 2 = 10, a cut of 8, so
  // the width is 18 - 8 / 4 = 16. In the 30-row label the unscaled cell's top is (30 - 18) / 2 =
  // 6.
  const TAlphaGlyphCase cases[] = {
      {"unscaled", 1.0, 30, Bounds(5, 6, 18, 18)},      {"at 1.5", 1.5, 30, Bounds(5, 6, 18, 18)},
      {"at 2", 2.0, 30, Bounds(5, 6, 18, 18)},          {"shrunk into a low label", 1.0, 12, Bounds(5, 1, 16, 10)},
      {"shrunk at 1.5", 1.5, 12, Bounds(5, 1, 16, 10)}, {"shrunk at 2", 2.0, 12, Bounds(5, 1, 16, 10)},
  };
  const TBitmap strip = AlphaStripFromPng();
  for (const TAlphaGlyphCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, 200, c.LabelHeight);
    label->SetGlyph(&strip);
    ASSERT_EQ(label->NumGlyphs(), 2);
    const TBitmap b = RenderToBitmap(&f.Form, c.Scale);
    // Left and top are floored and right and bottom are ceiled, so the device rectangle covers
    // every pixel the logical one touches. For example, at scale 1.5 the left edge 5 becomes 7 and
    // the right edge 23 becomes 34.5, which rises to 35.
    const auto device = [&c](double logical) { return int(std::floor(logical * c.Scale)); };
    const int left = device(c.Drawn.Left), top = device(c.Drawn.Top);
    const int right = int(std::ceil(c.Drawn.Right * c.Scale)), bottom = int(std::ceil(c.Drawn.Bottom * c.Scale));

    // Each block's middle shows its colour over the background.
    std::vector<TColor> shown;
    for (const TAlphaBlock& block : kAlphaBlocks) {
      SCOPED_TRACE(block.What);
      const TColor expected = Blend(block.Argb, kBackground);
      shown.push_back(expected);
      // The test probes the middle of each block, away from edges where scaling could mix
      // neighbours. For example, for column 1 of a 16-wide drawing the x is 5 + 1.5 * 16 / 3 = 13.
      const int x = device(c.Drawn.Left + (block.Column + 0.5) * c.Drawn.Width() / 3);
      const int y = device(c.Drawn.Top + (block.Row + 0.5) * c.Drawn.Height() / 2);
      EXPECT_TRUE(WithinOne(At(b, x, y), expected)) << std::hex << At(b, x, y) << " at " << std::dec << x << "," << y;
    }
    // The bottom-left block is opaque green, and it must show blended like any other block rather
    // than being taken as a transparent key colour.
    EXPECT_EQ(At(b, device(c.Drawn.Left + 0.5), device(c.Drawn.Bottom - 0.5)), Blend(0xFF00A000, kBackground))
        << "the bottom-left pixel";
    // Nothing else appears in the drawn rectangle (no key colour, nothing of
    // the right cell), and around it the background is untouched.
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const TColor seen = At(b, x, y);
        // Every pixel must match one of the six blended colours. The wholly transparent block
        // blends to the background, so background counts too, while yellow from the right cell
        // would fail.
        ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [seen](TColor e) { return WithinOne(seen, e); }))
            << std::hex << seen << " at " << std::dec << x << "," << y;
      }
    // The columns just left and right of the drawn rectangle are checked over the label's full
    // height. The rows above and below are checked only where they still lie inside the label.
    for (int y = 0; y < device(c.LabelHeight); ++y) {
      ASSERT_EQ(At(b, left - 1, y), kBackground) << y;
      ASSERT_EQ(At(b, right, y), kBackground) << y;
    }
    for (int x = left; x < right; ++x) {
      if (top > 0) {
        ASSERT_EQ(At(b, x, top - 1), kBackground) << x;
      }
      if (bottom < device(c.LabelHeight)) {
        ASSERT_EQ(At(b, x, bottom), kBackground) << x;
      }
    }
  }
}

TEST(HeadLabelPaintTest, DisabledLabelPaintsLikeAnEnabledOne) {
  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 300, 24);
  label->Gradient()->SetStyle(gsLeft);
  label->SetBoundLines(BoundLineBit(blBottom) | BoundLineBit(blLeft));
  const TBitmap glyph = SolidGlyph(16, 16);
  label->SetGlyph(&glyph);
  label->SetCaption("Header");
  label->SubCaption()->SetCaption("Proxy");
  const TBitmap enabled = f.Render();
  label->SetEnabled(false);
  const TBitmap disabled = f.Render();
  // The test compares whole pixel buffers, so disabling may not change the gradient, the lines,
  // the glyph, the caption or the sub-caption.
  EXPECT_EQ(disabled.Pixels(), enabled.Pixels());
}

// ---- caption ----

TEST(HeadLabelCaptionTest, StartsAfterTheGlyphOrOverIt) {
  struct TStartCase {
    const char* Name;
    int Width, Height, CellSize;
    TGlyphMode Mode;
    int Start;
    std::string Caption = "Header";
  };
  // The start is Margin, plus the cell width and another 5 when a glyph sits beside the text. In
  // gmOverlayed the text starts at Margin, over the glyph.
  const TStartCase cases[] = {
      {"no glyph: at Margin", 300, 24, 0, gmNormal, 5},
      {"16-px cell, gmNormal: 5 + 16 + 5", 300, 24, 16, gmNormal, 26},
      {"18-px cell on 353 x 21: 5 + 18 + 5", 353, 21, 18, gmNormal, 28},
      {"16-px cell, gmOverlayed: at Margin", 300, 24, 16, gmOverlayed, 5},
      // Cut to what is left after the glyph, not to what is left after Margin.
      {"long caption after an 18-px cell on 150 x 24: cut to fit from 28", 150, 24, 18, gmNormal, 28, kFox},
  };
  for (const TStartCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, c.Width, c.Height);
    label->SetCaption(c.Caption);
    label->SetGlyphMode(c.Mode);
    if (c.CellSize > 0) {
      const TBitmap glyph = SolidGlyph(c.CellSize, c.CellSize);
      label->SetGlyph(&glyph);
    }
    // The expected text drawn from the expected start, without a glyph, on a
    // label wide enough to show it whole.
    const std::string expected = ExpectedFit(c.Caption, c.Width, c.Start);
    // The reference is 590 wide, so it draws the expected text whole, starting from its margin,
    // which is set to the expected start.
    TKelHeadLabel* reference = f.Add(0, 100, 590, c.Height);
    reference->SetCaption(expected);
    reference->SetMargin(std::uint8_t(c.Start));
    const TBitmap b = f.Render();

    const TColumns text = TextColumns(b, Bounds(0, 0, c.Width, c.Height));
    EXPECT_GE(text.First, c.Start);
    // Up to two blank columns are allowed before the first ink, for the letter's side bearing.
    EXPECT_LE(text.First, c.Start + 2);
    const int glyphEnd = 5 + c.CellSize;
    // Only the part from the glyph's right edge on is compared, because the reference label has no
    // glyph. In gmOverlayed this region still contains most of the text.
    EXPECT_TRUE(SamePixels(b, TRect{glyphEnd, 0, c.Width, c.Height}, b, {glyphEnd, 100}));
  }
}

TEST(HeadLabelCaptionTest, AlignmentPlacesTheCaptionInTheRestOfTheLabel) {
  struct TAlignCase {
    TTextAlignmt Alignment;
    const char* Name;
  };
  // x is the default Margin. Centring uses the width left after it: the left edge is 5 + (300 - 5
  // - width) / 2. taRight puts the text flush with the label's right edge, with no margin.
  const int W = 300, H = 24, x = 5;
  for (const TAlignCase c : {TAlignCase{taLeft, "left"}, {taCenter, "centre"}, {taRight, "right"}}) {
    SCOPED_TRACE(c.Name);
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, W, H);
    label->SetCaption("Header");
    label->SetAlignment(c.Alignment);
    const TBitmap b = f.Render();
    const int width = label->Canvas()->TextWidth("Header");
    const int left = c.Alignment == taLeft ? x : c.Alignment == taRight ? W - width : x + (W - x - width) / 2;
    const TColumns text = TextColumns(b, Bounds(0, 0, W, H));
    EXPECT_GE(text.First, left);
    EXPECT_LE(text.First, left + 2);
    // The last ink column must lie inside the advance width, allowing up to three blank columns at
    // its end.
    EXPECT_LT(text.Last, left + width);
    EXPECT_GE(text.Last, left + width - 3);
  }
}

TEST(HeadLabelCaptionTest, TextLeavesTheGradientVisibleAroundItsLetters) {
  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 300, 24);
  // The bare label has the same gradient and no caption, so it shows what the row would look like
  // if text painted nothing there.
  TKelHeadLabel* bare = f.Add(0, 100, 300, 24);
  for (TKelHeadLabel* l : {label, bare}) {
    l->Gradient()->SetStyle(gsLeft);
    l->Gradient()->SetStartColor(clGray);
  }
  label->SetCaption("Header");
  const TBitmap b = f.Render();
  ASSERT_GT(TextColumns(b, Bounds(0, 0, 300, 24)).First, 0);
  // The top row of the text's line box holds no ink for these letters: an
  // opaque text background would show there in the brush colour.
  const int top = (24 - label->Canvas()->TextHeight("Header")) / 2;
  EXPECT_TRUE(SamePixels(b, TRect{0, top, 300, top + 1}, b, {0, 100 + top}));
}

struct TFitCase {
  const char* Name;
  int Width;
  std::string Caption;
  std::string SubCaption;
  bool Ellipsis;
  // What the result must look like besides matching the plain rule.
  std::function<void(const std::string& fitted, const std::string& caption)> Check;
};

std::vector<TFitCase> FitCases() {
  // A cut result must end in "...", begin with the start of the caption, and be shorter than the
  // caption.
  auto cut = [](const std::string& fitted, const std::string& caption) {
    ASSERT_GT(fitted.size(), 3u);
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
    EXPECT_EQ(caption.rfind(fitted.substr(0, fitted.size() - 3), 0), 0u);
    EXPECT_LT(fitted.size(), caption.size());
  };
  return {
      {"fits whole", 500, kFox, "", false, [](auto& fitted, auto& caption) { EXPECT_EQ(fitted, caption); }},
      {"cut with dots", 150, kFox, "", false, cut},
      {"not one character fits: no dots", 30, kFox, "", false, [](auto& fitted, auto&) { EXPECT_EQ(fitted, ""); }},
      {"sub-caption reserved", 300, kFox, "Proxy server", false, cut},
      {"sub-caption too wide to draw is still reserved", 200, "Header", "A sub-caption far too wide to be drawn", false,
       [](auto& fitted, auto&) { EXPECT_EQ(fitted, ""); }},
      {"ampersand kept for drawing", 500, "WebServer-&Settings", "", false,
       [](auto& fitted, auto&) { EXPECT_EQ(fitted, "WebServer-&Settings"); }},
  };
}

TEST(HeadLabelCaptionTest, FitCaptionFollowsTheOneCharacterAtATimeRule) {
  for (const TFitCase& c : FitCases()) {
    SCOPED_TRACE(c.Name);
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, c.Width, 24);
    label->SetCaption(c.Caption);
    label->SubCaption()->SetCaption(c.SubCaption);
    label->SubCaption()->SetEllipsis(c.Ellipsis);
    f.Render();
    CaptionFontOnCanvas(*label);
    // The 5 is the caption's start x, the same x that ExpectedFit is given on the next line.
    const std::string fitted = TKelHeadLabelAccess::FitCaption(*label, 5);
    EXPECT_EQ(fitted, ExpectedFit(c.Caption, c.Width, 5, c.SubCaption));
    c.Check(fitted, c.Caption);
  }
}

TEST(HeadLabelCaptionTest, ClearedSubCaptionGivesItsRoomBackToTheCaption) {
  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 200, 24);
  label->SetCaption(kFox);
  label->SubCaption()->SetCaption("x");
  label->SubCaption()->SetEllipsis(true);
  // The sub-caption is set and cleared with Ellipsis on. The room it took, and any "..." it might
  // show, must then go back to the caption.
  label->SubCaption()->SetCaption("");
  f.Render();
  // The width is chosen so that reserving "..." would make a difference.
  ASSERT_NE(ExpectedFit(kFox, 200, 5, "..."), ExpectedFit(kFox, 200, 5));
  EXPECT_EQ(TKelHeadLabelAccess::FitCaption(*label, 5), ExpectedFit(kFox, 200, 5));
}

TEST(HeadLabelCaptionTest, DrawnCaptionIsTheFittedText) {
  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 150, 24);
  label->SetCaption(kFox);
  f.Render();
  const std::string fitted = TKelHeadLabelAccess::FitCaption(*label, 5);
  ASSERT_NE(fitted, kFox);
  // The fitted text on a label wide enough to show it whole.
  TKelHeadLabel* reference = f.Add(0, 100, 590, 24);
  reference->SetCaption(fitted);
  const TBitmap b = f.Render();
  // This confirms the reference label does not cut the text again, so both labels draw the same
  // string.
  ASSERT_EQ(TKelHeadLabelAccess::FitCaption(*reference, 5), fitted);
  EXPECT_TRUE(SamePixels(b, TRect{0, 0, 150, 24}, b, {0, 100}));
}

TEST(HeadLabelCaptionTest, AmpersandIsHiddenAndUnderlinesTheNextCharacter) {
  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 300, 24);
  label->SetCaption("WebServer-&Settings");
  TKelHeadLabel* plain = f.Add(0, 100, 300, 24);
  plain->SetCaption("WebServer-Settings");
  const TBitmap b = f.Render();
  TCanvas& canvas = *label->Canvas();
  // The S is drawn from the width of "WebServer-" to the width of "WebServer-S", each offset by
  // Margin 5, because the ampersand takes no width.
  const int sFrom = 5 + canvas.TextWidth("WebServer-"), sTo = 5 + canvas.TextWidth("WebServer-S");

  // The two differ only by the underline: one row, under the S, in the text colour.
  std::vector<TPoint> differing;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 300; ++x)
      if (b.Pixel(x, y) != b.Pixel(x, y + 100)) differing.push_back({x, y});
  ASSERT_FALSE(differing.empty());
  for (const TPoint p : differing) {
    EXPECT_EQ(p.Y, differing[0].Y);
    EXPECT_GE(p.X, sFrom);
    EXPECT_LT(p.X, sTo);
    EXPECT_TRUE(Near(At(b, p.X, p.Y), kTextColor)) << p.X;
  }
  // The underline must cover all but at most one column of the S's advance.
  EXPECT_GE(int(differing.size()), sTo - sFrom - 1);
}

TEST(HeadLabelCaptionTest, TextsAreDrawnUpToTheirTerminatingZero) {
  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 300, 24);
  // The length argument keeps the embedded zero and "Server" in the string, yet only "Web" may
  // appear in the drawing.
  label->SetCaption(std::string("Web\0Server", 10));
  TKelHeadLabel* plain = f.Add(0, 100, 300, 24);
  plain->SetCaption("Web");
  const TBitmap b = f.Render();
  EXPECT_TRUE(SamePixels(b, TRect{0, 0, 300, 24}, b, {0, 100}));
}

TEST(HeadLabelCaptionTest, LongCaptionsMatchThePlainRuleAndStayShort) {
  std::string caption;
  while (caption.size() < 2000) caption += kFox + " 0123456789 ";
  caption.resize(2000);
  for (int width : {60, 600, 5000}) {
    SCOPED_TRACE(width);
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, width, 24);
    label->SetCaption(caption);
    f.Render();
    EXPECT_EQ(TKelHeadLabelAccess::FitCaption(*label, 5), ExpectedFit(caption, width, 5));
  }

  TPaintFixture f;
  TKelHeadLabel* label = f.Add(0, 0, 590, 24);
  std::string huge;
  while (huge.size() < 100000) huge += caption;
  huge.resize(100000);
  label->SetCaption(huge);
  const TBitmap b = f.Render();
  const std::string fitted = TKelHeadLabelAccess::FitCaption(*label, 5);
  ASSERT_GT(fitted.size(), 3u);
  EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
  // At 590 pixels only a short prefix can fit, so the result of a 100,000-character caption must
  // stay below 200 characters.
  EXPECT_LT(fitted.size(), 200u);
  EXPECT_GE(TextColumns(b, Bounds(0, 0, 590, 24)).First, 5);
}

// ---- sub-caption ----

TEST(HeadLabelSubCaptionTest, DrawnOnlyWhenItsWidthPlusEightIsLessThanTheLabel) {
  // The sub-caption is measured here in its own font, the caption font at size 8 with no style,
  // rather than in the caption font that ExpectedFit uses.
  TCanvas measure;
  TFont subFont = CaptionFont();
  subFont.SetSize(8);
  subFont.SetStyle(0);
  measure.SetFont(subFont);
  const int w = measure.TextWidth("Proxy");
  // With the label exactly w + 8 wide the sub-caption must not appear. One pixel more is enough
  // for it to be drawn.
  for (const int width : {w + 8, w + 9}) {
    SCOPED_TRACE(width);
    TPaintFixture f;
    TKelHeadLabel* label = f.Add(0, 0, width, 24);
    label->SubCaption()->SetCaption("Proxy");
    label->SubCaption()->SetColor(clLime);
    const TBitmap b = f.Render();
    const TColumns text = TextColumns(b, Bounds(0, 0, width, 24), clLime);
    if (width == w + 8) {
      EXPECT_EQ(text.First, -1);
    } else {
      // Right-aligned against the sub-caption margin.
      EXPECT_GE(text.First, width - 8 - w);
      EXPECT_LT(text.Last, width - 8);
    }
  }
}

}  // namespace
