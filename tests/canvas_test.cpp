// Canvas raster rules, checked pixel by pixel on an off-screen form: a small
// windowless control runs the drawing under test from its Paint.

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/WinControl.h>
#include <kelhead/graphics/Canvas.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// A windowless control whose Paint hands its own canvas to whatever callable the test stored in
// Drawing; with Drawing empty it paints nothing, which is how Render(nullptr) gives the untouched
// reference picture.
class TProbe : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  std::function<void(TCanvas&)> Drawing;
  void Paint() override {
    if (Drawing) Drawing(*Canvas());
  }
};

// Probe area on the form; pixel helpers take probe-local coordinates.
constexpr int kProbeLeft = 10, kProbeTop = 10, kProbeWidth = 60, kProbeHeight = 20;
// The form's colour, and so the colour of every probe pixel a drawing leaves alone; the tests find
// ink by comparing against it.
constexpr TColor kBackground = clWhite;

class CanvasTest : public testing::Test {
 protected:
  void SetUp() override {
    // The 100 x 50 form leaves background on all sides of the 60 x 20 probe at (10,10): 10 pixels
    // left and above, 30 to the right and 20 below, which the clipping test scans to prove nothing
    // leaks out.
    form.SetBounds(0, 0, 100, 50);
    form.SetColor(kBackground);
    probe = new TProbe(&form);
    probe->SetParent(&form);
    probe->SetBounds(kProbeLeft, kProbeTop, kProbeWidth, kProbeHeight);
  }

  // Renders the whole form, not just the probe, so the bitmap is in form coordinates and At adds
  // the probe offset back.
  TBitmap Render(std::function<void(TCanvas&)> drawing) {
    probe->Drawing = std::move(drawing);
    return RenderToBitmap(&form);
  }

  // Colour at a probe-local point.
  static TColor At(const TBitmap& b, int x, int y) { return PixelToColor(b.Pixel(kProbeLeft + x, kProbeTop + y)); }

  // Columns and rows (probe-local, inclusive) of every pixel that is not background.
  struct TInk {
    // Left and Top start huge and Right and Bottom at -1, so the first ink pixel overwrites all
    // four; a Right still at -1 means no ink, which Any reports.
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    bool Any() const { return Right >= 0; }
  };
  // Scans only the probe area; ink at (4,2) and (9,7) alone gives Left 4, Top 2, Right 9, Bottom
  // 7.
  static TInk InkOf(const TBitmap& b) {
    TInk ink;
    for (int y = 0; y < kProbeHeight; ++y)
      for (int x = 0; x < kProbeWidth; ++x)
        if (At(b, x, y) != kBackground) {
          ink.Left = std::min(ink.Left, x);
          ink.Right = std::max(ink.Right, x);
          ink.Top = std::min(ink.Top, y);
          ink.Bottom = std::max(ink.Bottom, y);
        }
    return ink;
  }

  TForm form{nullptr};
  TProbe* probe = nullptr;
};

// The rectangle {2,3,6,7} covers columns 2 to 5 and rows 3 to 6, 16 pixels; column 6 and row 7
// must stay background, and so must every other probe pixel.
TEST_F(CanvasTest, FillRectLeavesOutRightAndBottomEdge) {
  const TBitmap b = Render([](TCanvas& c) {
    c.SetBrushColor(clRed);
    c.FillRect({2, 3, 6, 7});
  });
  for (int y = 0; y < kProbeHeight; ++y)
    for (int x = 0; x < kProbeWidth; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
      ASSERT_EQ(At(b, x, y), inside ? clRed : kBackground) << x << "," << y;
    }
}

// The start point is drawn, the end point is not, and the pen is left on the end point.
TEST_F(CanvasTest, LineToLeavesOutTheEndPoint) {
  struct TCase {
    const char* Name;
    TPoint From, To;
    // For the diagonal (10,1) to (20,11) both axes step 10, so 10 pixels; for "steep back" (55,18)
    // to (52,3) the longer axis is y with 15 steps.
    int Pixels;  // drawn pixels: one per step of the longer axis
  };
  const TCase cases[] = {
      {"rightwards", {1, 2}, {9, 2}, 8},     {"leftwards", {9, 4}, {1, 4}, 8},    {"downwards", {3, 1}, {3, 15}, 14},
      {"upwards", {5, 15}, {5, 1}, 14},      {"diagonal", {10, 1}, {20, 11}, 10}, {"shallow", {30, 2}, {42, 6}, 12},
      {"steep back", {55, 18}, {52, 3}, 15},
  };
  for (const TCase& tc : cases) {
    SCOPED_TRACE(tc.Name);
    const TBitmap b = Render([&](TCanvas& c) {
      c.SetPenColor(clBlue);
      c.MoveTo(tc.From.X, tc.From.Y);
      c.LineTo(tc.To.X, tc.To.Y);
      // This expectation runs inside Paint, while RenderToBitmap draws the form.
      EXPECT_EQ(c.PenPos(), tc.To);
    });
    EXPECT_EQ(At(b, tc.From.X, tc.From.Y), clBlue);
    EXPECT_EQ(At(b, tc.To.X, tc.To.Y), kBackground);
    int drawn = 0;
    for (int y = 0; y < kProbeHeight; ++y)
      for (int x = 0; x < kProbeWidth; ++x) {
        const TColor c = At(b, x, y);
        // Only pen colour or background may appear, so the line must not be smoothed into
        // in-between shades.
        ASSERT_TRUE(c == clBlue || c == kBackground);
        if (c == clBlue) {
          ++drawn;
          // Every drawn pixel must lie in the box spanned by the two end points.
          EXPECT_TRUE(x >= std::min(tc.From.X, tc.To.X) && x <= std::max(tc.From.X, tc.To.X)) << x << "," << y;
          EXPECT_TRUE(y >= std::min(tc.From.Y, tc.To.Y) && y <= std::max(tc.From.Y, tc.To.Y)) << x << "," << y;
        }
      }
    EXPECT_EQ(drawn, tc.Pixels);
  }
}

// A 3 x 2 bitmap stretched to 12 x 8 gives each source cell a 4 x 4 block, so destination (x,y)
// takes cell (x/4, y/4).
TEST_F(CanvasTest, StretchDrawScalesNearestAndLeavesOutTransparentColour) {
  // 3 x 2 cells; the bottom-left colour (blue) also appears top-middle.
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  const TColor cells[2][3] = {{clRed, clBlue, clLime}, {clBlue, clYellow, clRed}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bitmap.SetPixel(x, y, cells[y][x]);

  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    bitmap.SetTransparent(transparent);
    const TBitmap b = Render([&](TCanvas& c) { c.StretchDraw({4, 2, 4 + 12, 2 + 8}, bitmap); });
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) {
        // For example destination (5,6) maps to cells[1][1], yellow.
        const TColor cell = cells[y / 4][x / 4];
        // Transparent, every blue cell must show background, the top-middle one too, so it is the
        // colour that is left out and not just the bottom-left position.
        const TColor expected = transparent && cell == clBlue ? kBackground : cell;
        ASSERT_EQ(At(b, 4 + x, 2 + y), expected) << x << "," << y;
      }
    // The destination spans columns 4 to 15 and rows 2 to 9; these three points sit just left of
    // it, just right of its bottom row and just below it.
    EXPECT_EQ(At(b, 3, 2), kBackground);
    EXPECT_EQ(At(b, 16, 9), kBackground);
    EXPECT_EQ(At(b, 4, 10), kBackground);
  }
}

// Zero width, zero height, and right and bottom both before left and top: none may change a single
// pixel.
TEST_F(CanvasTest, EmptyOrInvertedRectangleDrawsNothing) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  bitmap.SetPixel(0, 0, clRed);
  const TBitmap blank = Render(nullptr);
  const TBitmap b = Render([&](TCanvas& c) {
    c.SetBrushColor(clRed);
    for (const TRect& r : {TRect{5, 5, 5, 9}, TRect{5, 5, 9, 5}, TRect{9, 9, 3, 3}}) {
      c.FillRect(r);
      c.StretchDraw(r, bitmap);
    }
  });
  // The whole form must match the empty render byte for byte.
  EXPECT_EQ(b.Pixels(), blank.Pixels());
}

TEST_F(CanvasTest, DrawingIsClippedToTheControl) {
  TBitmap bitmap;
  bitmap.SetSize(1, 1);
  bitmap.SetPixel(0, 0, clLime);
  const TBitmap b = Render([&](TCanvas& c) {
    c.SetBrushColor(clRed);
    // Fills far past the probe on every side, so anything outside the probe shows as a leak.
    c.FillRect({-500, -500, 500, 500});
    // Lies wholly at negative coordinates, outside the probe.
    c.StretchDraw({-40, -40, 0, 0}, bitmap);
    c.SetPenColor(clBlue);
    c.MoveTo(-50, 5);
    c.LineTo(200, 5);
    c.SetBkMode(OPAQUE);
    // Starts 2 pixels from the probe's bottom-right corner with an opaque background, so nearly
    // all of its box falls outside.
    c.TextOut(kProbeWidth - 2, kProbeHeight - 2, "Clipped text");
  });
  const TRect area = Bounds(kProbeLeft, kProbeTop, kProbeWidth, kProbeHeight);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      if (area.Contains({x, y})) continue;
      ASSERT_EQ(PixelToColor(b.Pixel(x, y)), kBackground) << x << "," << y;
    }
  // Inside the probe the fill landed, and at row 5 the later line is drawn over it.
  EXPECT_EQ(At(b, 0, 0), clRed);
  EXPECT_EQ(At(b, 7, 5), clBlue);
}

TEST_F(CanvasTest, SystemColoursAreResolved) {
  // Guards the test: if resolving left the value as its low 24 bits, the checks below could pass
  // without any resolution happening.
  ASSERT_NE(ColorToRGB(clBtnFace), clBtnFace & 0xFFFFFF);
  const TBitmap b = Render([](TCanvas& c) {
    c.SetBrushColor(clBtnFace);
    c.FillRect({0, 0, 4, 4});
    c.SetPenColor(clBtnShadow);
    c.MoveTo(0, 6);
    c.LineTo(4, 6);
  });
  EXPECT_EQ(At(b, 1, 1), ColorToRGB(clBtnFace));
  EXPECT_EQ(At(b, 1, 6), ColorToRGB(clBtnShadow));
}

// A single "&" is dropped and marks the next character's index in Shown; "&&" shows one "&". In
// "&&&x" the pair gives "&", then "&x" marks x at index 1; a trailing "&" is dropped and marks
// nothing.
TEST(PrefixTest, ResolvesAmpersands) {
  struct TCase {
    const char* Text;
    const char* Shown;
    int Underline;
  };
  const TCase cases[] = {
      {"WebServer-&Settings", "WebServer-Settings", 10},
      {"&File", "File", 0},
      {"Fish && Chips", "Fish & Chips", -1},
      {"&&&x", "&x", 1},
      {"a&&&&b", "a&&b", -1},
      {"&One &Two", "One Two", 0},  // only the first marks the accelerator
      {"end&", "end", -1},
      {"plain", "plain", -1},
      {"", "", -1},
  };
  for (const TCase& tc : cases) {
    const TPrefixedText r = ResolvePrefix(tc.Text);
    EXPECT_EQ(r.Shown, tc.Shown) << tc.Text;
    EXPECT_EQ(r.Underline, tc.Underline) << tc.Text;
  }
}

TEST_F(CanvasTest, PrefixUnderlinesTheMarkedCharacterOnly) {
  auto draw = [&](const char* text, unsigned format) {
    return Render([=](TCanvas& c) {
      c.SetBkMode(TRANSPARENT);
      TRect r{2, 2, kProbeWidth, kProbeHeight};
      c.DrawText(text, r, DT_SINGLELINE | format);
    });
  };
  const TBitmap plain = draw("Hi", DT_NOPREFIX);
  const TBitmap marked = draw("&Hi", 0);
  // "&&" shows one ampersand and underlines nothing.
  EXPECT_EQ(draw("A&&B", 0).Pixels(), draw("A&B", DT_NOPREFIX).Pixels());

  // The only change "&" makes is a line under "H".
  const int hWidth = probe->Canvas()->TextWidth("H");
  // The box around every pixel where the plain and the marked "Hi" differ.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  for (int y = 0; y < kProbeHeight; ++y)
    for (int x = 0; x < kProbeWidth; ++x)
      if (At(plain, x, y) != At(marked, x, y)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0) << "no underline drawn";
  // The underline starts at the rectangle's left edge and spans exactly the width of "H", so "i"
  // gets none.
  EXPECT_EQ(minX, 2);
  EXPECT_EQ(maxX, 2 + hWidth - 1);
  EXPECT_LE(maxY - minY, 1) << "underline is a thin line";
  // More than 4 rows below the top of the plain text's ink.
  EXPECT_GT(minY, InkOf(plain).Top + 4) << "underline sits below the letters' top";
}

// DT_CALCRECT keeps the rectangle's top-left, sizes it to the text and returns the height without
// painting.
TEST_F(CanvasTest, CalcRectMeasuresWithoutDrawing) {
  TCanvas& c = *probe->Canvas();
  struct TCase {
    const char* Text;
    unsigned Format;
    const char* Measured;
  };
  const TCase cases[] = {
      {"Hello", 0, "Hello"},
      {"&Hello", 0, "Hello"},
      {"&Hello", DT_NOPREFIX, "&Hello"},
      {"", 0, " "},  // empty text measures as one space
  };
  for (const TCase& tc : cases) {
    // Starting empty at (5,7), the resulting size can only come from measuring.
    TRect r{5, 7, 5, 7};
    const int height = c.DrawText(tc.Text, r, DT_CALCRECT | DT_SINGLELINE | tc.Format);
    EXPECT_EQ(r.Left, 5);
    EXPECT_EQ(r.Top, 7);
    EXPECT_EQ(r.Width(), c.TextWidth(tc.Measured)) << tc.Text;
    EXPECT_EQ(r.Height(), c.TextHeight(tc.Measured)) << tc.Text;
    EXPECT_EQ(height, r.Height());
  }
  const TBitmap blank = Render(nullptr);
  const TBitmap b = Render([](TCanvas& canvas) {
    TRect r{0, 0, kProbeWidth, kProbeHeight};
    canvas.DrawText("Hello", r, DT_CALCRECT | DT_SINGLELINE);
  });
  // Measuring inside Paint must leave the picture identical to an empty paint.
  EXPECT_EQ(b.Pixels(), blank.Pixels());
}

TEST_F(CanvasTest, AlignmentPlacesTextInTheRectangle) {
  // A 50-wide box starting at x 4, as tall as the probe.
  const TRect box{4, 0, 54, kProbeHeight};
  auto ink = [&](unsigned format) {
    return InkOf(Render([=](TCanvas& c) {
      c.SetBkMode(TRANSPARENT);
      TRect r = box;
      c.DrawText("Hi", r, DT_SINGLELINE | format);
    }));
  };
  const int width = probe->Canvas()->TextWidth("Hi");
  const int height = probe->Canvas()->TextHeight("Hi");
  const TInk left = ink(DT_LEFT), centre = ink(DT_CENTER), right = ink(DT_RIGHT), middle = ink(DT_VCENTER);
  ASSERT_TRUE(left.Any());
  EXPECT_GE(left.Left, box.Left);
  EXPECT_LT(left.Right, box.Left + width);
  // Integer halving rounds down: if "Hi" were 11 wide, centre would move 19 pixels and right 39.
  const int centreShift = (box.Width() - width) / 2, rightShift = box.Width() - width;
  EXPECT_EQ(centre.Left, left.Left + centreShift);
  EXPECT_EQ(centre.Right, left.Right + centreShift);
  EXPECT_EQ(right.Left, left.Left + rightShift);
  EXPECT_EQ(right.Right, left.Right + rightShift);
  EXPECT_EQ(right.Top, left.Top);
  const int middleShift = (box.Height() - height) / 2;
  // The text must be shorter than the 20-pixel box, or vertical centring would have nothing to
  // move.
  ASSERT_GT(middleShift, 0);
  EXPECT_EQ(middle.Top, left.Top + middleShift);
  EXPECT_EQ(middle.Bottom, left.Bottom + middleShift);
  EXPECT_EQ(middle.Left, left.Left);
}

TEST_F(CanvasTest, TextMeasuresFollowTheFont) {
  TCanvas& c = *probe->Canvas();
  const TPoint extent = c.TextExtent("Hello");
  EXPECT_GT(extent.X, 0);
  EXPECT_GT(extent.Y, 0);
  EXPECT_EQ(extent, (TPoint{c.TextWidth("Hello"), c.TextHeight("Hello")}));
  EXPECT_EQ(c.TextWidth(""), 0);
  EXPECT_GT(c.TextWidth("WWWW"), c.TextWidth("W"));
  // Text height depends on the font, not on which letters are measured.
  EXPECT_EQ(c.TextHeight("x"), c.TextHeight("Wg|"));

  // A changed font is measured anew.
  c.Font().SetHeight(-30);
  EXPECT_GT(c.TextHeight("Hello"), extent.Y);
  EXPECT_GT(c.TextWidth("Hello"), extent.X);

  // A larger height never measures smaller, up to the cap, which every
  // height beyond it measures alike, the smallest int included.
  std::vector<int> measured;
  // After -30, the heights grow in magnitude; measurements must never shrink, must grow from -30
  // to 4095, and from -4096 on must all be equal, INT32_MIN included though its magnitude does not
  // fit in an int.
  for (const int height : {-30, 4095, -4096, 4097, -4097, INT32_MAX, INT32_MIN + 1, INT32_MIN}) {
    c.Font().SetHeight(height);
    measured.push_back(c.TextHeight("Hello"));
  }
  EXPECT_TRUE(std::is_sorted(measured.begin(), measured.end())) << ::testing::PrintToString(measured);
  EXPECT_LT(measured[0], measured[1]);
  EXPECT_EQ(std::set<int>(measured.begin() + 2, measured.end()).size(), 1u) << ::testing::PrintToString(measured);
}

// The distinct colours in probe columns [from, to).
std::set<TColor> ColoursIn(const TBitmap& b, int from, int to) {
  // Columns are clamped to the probe, so from -3 to 80 scans columns 0 to 59.
  std::set<TColor> colours;
  for (int y = 0; y < kProbeHeight; ++y)
    for (int x = std::max(0, from); x < std::min(to, kProbeWidth); ++x)
      colours.insert(PixelToColor(b.Pixel(kProbeLeft + x, kProbeTop + y)));
  return colours;
}

// Scripts the face has no letters for fall back to another face. Beside a
// face drawn from its own bitmaps (Tahoma at 11 pixels) that fallback is
// anti-aliased just as beside an outline face (Arial), while the face's own
// letters keep their two colours.
TEST_F(CanvasTest, FallbackScriptsAreSmoothedBesideBitmapFaces) {
  // Without this font file on the machine the comparison means nothing, so the test is skipped.
  if (!std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf")) GTEST_SKIP() << "Tahoma (fonts-wine) is missing";
  struct Script {
    const char* what;
    std::string text;
  };
  const Script scripts[] = {
      {"Chinese", "\xE5\x9B\x9B\xE5\xB7\x9D\xE4\xB8\xAD"},                             // Sichuan, middle
      {"Devanagari", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80"},  // Hindi
  };
  // The trailing space separates the Latin columns from the script's, which start at the width of
  // "Px ".
  const std::string latin = "Px ";
  for (const Script& script : scripts) {
    // Renders the Latin text plus the script in the given face at 11 pixels, black on a
    // transparent background; stores the number of colours under "Px" in *latinColours and returns
    // the number under the script.
    auto levels = [&](const char* face, int* latinColours) {
      const TBitmap b = Render([&](TCanvas& c) {
        c.Font().SetName(face);
        c.Font().SetHeight(-11);
        c.Font().SetColor(clBlack);
        c.SetBkMode(TRANSPARENT);
        c.TextOut(0, 0, latin + script.text);
      });
      TCanvas& c = *probe->Canvas();
      const int split = c.TextWidth(latin), end = c.TextWidth(latin + script.text);
      // The script must fit in the probe, or its columns would be cut short.
      EXPECT_LE(end, kProbeWidth) << script.what;
      *latinColours = int(ColoursIn(b, 0, c.TextWidth("Px")).size());
      return int(ColoursIn(b, split, end).size());
    };
    int tahomaLatin = 0, arialLatin = 0;
    const int tahoma = levels("Tahoma", &tahomaLatin), arial = levels("Arial", &arialLatin);
    // Two colours, ink and background: the face's own letters are not smoothed.
    EXPECT_EQ(tahomaLatin, 2) << script.what << ": Tahoma's own letters come from its bitmaps";
    EXPECT_GT(arialLatin, 2) << script.what;
    EXPECT_GT(arial, 6) << script.what;
    // Tahoma's fallback must show at least half as many shades as Arial's, which must exceed 6.
    EXPECT_GE(tahoma * 2, arial) << script.what << ": Tahoma's fallback has " << tahoma << " colours, Arial's "
                                 << arial;
  }
}

// Measuring needs a current parent: it throws before parenting, works once parented, and throws
// again after the parent is removed.
TEST(ControlCanvasTest, MeasuringWithoutParentRaises) {
  TProbe orphan(nullptr);
  TCanvas& c = *orphan.Canvas();
  TRect r{0, 0, 10, 10};
  EXPECT_THROW(c.TextWidth("x"), EInvalidOperation);
  EXPECT_THROW(c.TextHeight("x"), EInvalidOperation);
  EXPECT_THROW(c.DrawText("x", r, DT_CALCRECT), EInvalidOperation);

  TForm form(nullptr);
  orphan.SetParent(&form);
  EXPECT_GT(c.TextWidth("x"), 0);
  orphan.SetParent(nullptr);
  EXPECT_THROW(c.TextWidth("x"), EInvalidOperation);
}

}  // namespace
