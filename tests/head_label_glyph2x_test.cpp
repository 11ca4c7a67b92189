// The header label's double-size glyph (Glyph2x) and glyph smoothing on
// screens whose device pixel ratio is no whole number: which picture each
// ratio draws, checked on the pixels of off-screen renders, the choice itself
// at other ratios, and Glyph2x in stored forms.

#include <kelhead/controls/Forms.h>
#include <kelhead/graphics/AlphaKey.h>
#include <kelhead/headlabel/GlyphSource_p.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

constexpr TColor kBackground = 0x404040;  // the label's flat colour
constexpr TColor kFormColor = 0x123456;
constexpr TColor kKey = clFuchsia;  // each picture's bottom-left pixel: left out
// Glyph's two colours and Glyph2x's: no blend of one pair comes near the other.
constexpr TColor kOneA = clRed, kOneB = clYellow;
constexpr TColor kTwoA = clBlue, kTwoB = clLime;

constexpr int kCell = 8;  // Glyph's cell, in logical pixels
constexpr int kLabelWidth = 60, kLabelHeight = 20, kMargin = 5;
constexpr int kGlyphTop = (kLabelHeight - kCell) / 2;

TColor At(const TBitmap& b, int x, int y) { return PixelToColor(b.Pixel(x, y)); }
int Channel(TColor c, int shift) { return int((c >> shift) & 0xFF); }

// What cell 0 of a strip shows at (x, y) of a cell `size` pixels square: the
// top half in one-pixel columns of a and b, the bottom half a on the left and
// b on the right, the bottom-left pixel the key.
TColor CellPixel(int x, int y, int size, TColor a, TColor b) {
  if (x == 0 && y == size - 1) return kKey;
  if (y < size / 2) return x % 2 == 0 ? a : b;
  return x < size / 2 ? a : b;
}

// A strip of two cells: cell 0 as above, cell 1 solid in `other` (which
// nothing drawn may show).
TBitmap Strip(int size, TColor a, TColor b, TColor other = clWhite) {
  TBitmap strip;
  strip.SetSize(2 * size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < 2 * size; ++x) strip.SetPixel(x, y, x < size ? CellPixel(x, y, size, a, b) : other);
  return strip;
}

TBitmap Solid(int width, int height, TColor color) {
  TBitmap b;
  b.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, color);
  return b;
}

struct TGlyphLabel {
  TForm Form{nullptr};
  TKelHeadLabel* Label;
  TGlyphLabel() : Label(new TKelHeadLabel(&Form)) {
    Form.SetBounds(0, 0, 80, 30);
    Form.SetColor(kFormColor);
    Label->SetParent(&Form);
    Label->SetAutoBounds(false);
    Label->SetBounds(0, 0, kLabelWidth, kLabelHeight);
    Label->Gradient()->SetStyle(gsNone);
    Label->Gradient()->SetStartColor(kBackground);
    Label->SetMargin(kMargin);
  }
};

bool Near(TColor c, TColor target, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(c, shift) - Channel(target, shift)) > tolerance) return false;
  return true;
}

// Whether c lies on the way from a to b (a != b), each channel within tolerance.
bool IsBlendOf(TColor c, TColor a, TColor b, int tolerance = 6) {
  int widest = 0;
  for (int shift : {8, 16})
    if (std::abs(Channel(b, shift) - Channel(a, shift)) > std::abs(Channel(b, widest) - Channel(a, widest)))
      widest = shift;
  const double t = double(Channel(c, widest) - Channel(a, widest)) / (Channel(b, widest) - Channel(a, widest));
  if (t < -0.03 || t > 1.03) return false;
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(c, shift) - (Channel(a, shift) + t * (Channel(b, shift) - Channel(a, shift)))) > tolerance)
      return false;
  return true;
}

// Clearly neither end: a blend only smoothing makes.
bool IsInBetween(TColor c, TColor a, TColor b) { return IsBlendOf(c, a, b) && !Near(c, a, 40) && !Near(c, b, 40); }

enum class TDrawn { GlyphWhole, Glyph2xWhole, GlyphSmoothed, Glyph2xSmoothed };

TEST(HeadLabelGlyph2xTest, EachRatioDrawsTheExpectedPictureIntoGlyphsRectangle) {
  struct TDrawCase {
    const char* Name;
    double Scale;
    bool WithGlyph2x;
    TDrawn Drawn;
  };
  const TDrawCase cases[] = {
      {"1: Glyph", 1.0, false, TDrawn::GlyphWhole},
      {"1: Glyph2x unused", 1.0, true, TDrawn::GlyphWhole},
      {"1.5: Glyph smoothed up", 1.5, false, TDrawn::GlyphSmoothed},
      {"1.5: Glyph2x smoothed down", 1.5, true, TDrawn::Glyph2xSmoothed},
      {"2: Glyph's pixels doubled", 2.0, false, TDrawn::GlyphWhole},
      {"2: Glyph2x pixel for pixel", 2.0, true, TDrawn::Glyph2xWhole},
  };
  for (const bool rightToLeft : {false, true})
    for (const TDrawCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (rightToLeft ? ", right to left" : ", left to right"));
      const bool two = c.Drawn == TDrawn::Glyph2xWhole || c.Drawn == TDrawn::Glyph2xSmoothed;
      const bool smoothed = c.Drawn == TDrawn::GlyphSmoothed || c.Drawn == TDrawn::Glyph2xSmoothed;
      const int size = two ? 2 * kCell : kCell;  // the drawn picture's cell
      const TColor a = two ? kTwoA : kOneA, b = two ? kTwoB : kOneB;
      // Rendered twice, with the strips' second cells in different colours:
      // nothing of them may reach the drawing.
      auto render = [&](TColor other) {
        TGlyphLabel f;
        if (rightToLeft) f.Label->SetBiDiMode(bdRightToLeft);
        const TBitmap glyph = Strip(kCell, kOneA, kOneB, other);
        f.Label->SetGlyph(&glyph);
        if (c.WithGlyph2x) {
          const TBitmap glyph2x = Strip(2 * kCell, kTwoA, kTwoB, other);
          f.Label->SetGlyph2x(&glyph2x);
        }
        EXPECT_EQ(f.Label->NumGlyphs(), 2);
        return RenderToBitmap(&f.Form, c.Scale);
      };
      const TBitmap shown = render(clWhite);
      EXPECT_EQ(shown.Pixels(), render(clBlack).Pixels()) << "the second cell shows";

      const double s = c.Scale;
      const int logicalLeft = rightToLeft ? kLabelWidth - kMargin - kCell : kMargin;
      const double left = logicalLeft * s, top = kGlyphTop * s, right = left + kCell * s, bottom = top + kCell * s;
      // Device pixels wholly outside the logical rectangle show the background.
      for (int y = 0; y < int(kLabelHeight * s); ++y)
        for (int x = 0; x < int(kLabelWidth * s); ++x) {
          const bool outside = x + 1 <= left || x >= right || y + 1 <= top || y >= bottom;
          if (outside) {
            ASSERT_EQ(At(shown, x, y), kBackground) << x << "," << y;
          }
        }

      int inBetween = 0, striped = 0;
      for (int y = int(std::ceil(top)); y < int(std::floor(bottom)); ++y)
        for (int x = int(std::ceil(left)); x < int(std::floor(right)); ++x) {
          // The device pixel's centre in the drawn picture's cell.
          const double u = (x + 0.5 - left) * size / (kCell * s), v = (y + 0.5 - top) * size / (kCell * s);
          const TColor seen = At(shown, x, y);
          if (!smoothed) {
            const TColor source = CellPixel(int(u), int(v), size, a, b);
            ASSERT_EQ(seen, source == kKey ? kBackground : source) << x << "," << y;
            continue;
          }
          // Smoothed: blends of the picture's own two colours, the pure
          // colour well inside a solid quarter, in-between colours among
          // the one-pixel columns. Around the key corner the background
          // shows through.
          if (u < 2.5 && v > size - 2.5) continue;
          ASSERT_TRUE(IsBlendOf(seen, a, b)) << std::hex << seen << " at " << std::dec << x << "," << y;
          const int half = size / 2;
          if (v > half + 1.5 && u > 1.5 && u < half - 1.5) {
            ASSERT_TRUE(Near(seen, a, 6)) << x << "," << y;
          }
          if (v > half + 1.5 && u > half + 1.5 && u < size - 1.5) {
            ASSERT_TRUE(Near(seen, b, 6)) << x << "," << y;
          }
          if (v < half - 1) {
            ++striped;
            if (IsInBetween(seen, a, b)) ++inBetween;
          }
        }
      if (smoothed) {
        ASSERT_GT(striped, 10);
        EXPECT_GT(3 * inBetween, striped) << inBetween << " of " << striped << " in between";
      }
    }
}

// A Glyph2x of any other size than twice Glyph's is kept but never drawn;
// without Glyph nothing is drawn at all.
TEST(HeadLabelGlyph2xTest, OtherSizesAreIgnoredWhenPainting) {
  struct TSizeCase {
    const char* Name;
    int Width, Height;
  };
  const TSizeCase cases[] = {
      {"twice as wide only", 2 * 2 * kCell, kCell},
      {"twice as high only", 2 * kCell, 2 * kCell},
      {"one pixel wider than twice", 4 * kCell + 1, 2 * kCell},
      {"Glyph's own size", 2 * kCell, kCell},
      {"four times", 8 * kCell, 4 * kCell},
  };
  const TBitmap glyph = Strip(kCell, kOneA, kOneB);
  for (double scale : {1.0, 1.5, 2.0}) {
    TGlyphLabel plain;
    plain.Label->SetGlyph(&glyph);
    const TBitmap expected = RenderToBitmap(&plain.Form, scale);
    for (const TSizeCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(scale));
      TGlyphLabel f;
      f.Label->SetGlyph(&glyph);
      const TBitmap other = Solid(c.Width, c.Height, kTwoA);
      f.Label->SetGlyph2x(&other);
      EXPECT_EQ(f.Label->Glyph2x()->Width(), c.Width);
      EXPECT_EQ(RenderToBitmap(&f.Form, scale).Pixels(), expected.Pixels());
    }
    SCOPED_TRACE("Glyph2x alone at " + std::to_string(scale));
    TGlyphLabel empty, alone;
    const TBitmap glyph2x = Strip(2 * kCell, kTwoA, kTwoB);
    alone.Label->SetGlyph2x(&glyph2x);
    EXPECT_EQ(RenderToBitmap(&alone.Form, scale).Pixels(), RenderToBitmap(&empty.Form, scale).Pixels());
  }
}

// The choice at every ratio, the ones not rendered above included.
TEST(HeadLabelGlyph2xTest, SourceAndSamplingFollowTheRatio) {
  enum TPicture { kGlyph, kGlyph2x };
  struct TChoiceCase {
    double Scale;
    bool Fitting2x, Alpha;
    TPicture Picture;
    TSampling Sampling;
  };
  const TChoiceCase cases[] = {
      {1.0, false, false, kGlyph, TSampling::Nearest},
      {1.0, true, false, kGlyph, TSampling::Nearest},
      {1.25, false, false, kGlyph, TSampling::Smooth},
      {1.25, true, false, kGlyph2x, TSampling::Smooth},
      {1.5, false, false, kGlyph, TSampling::Smooth},
      {1.5, true, false, kGlyph2x, TSampling::Smooth},
      {2.0, false, false, kGlyph, TSampling::Nearest},
      {2.0, true, false, kGlyph2x, TSampling::Nearest},
      {3.0, false, false, kGlyph, TSampling::Nearest},
      {3.0, true, false, kGlyph2x, TSampling::Smooth},
      {4.0, true, false, kGlyph2x, TSampling::Nearest},
      {0.5, true, false, kGlyph, TSampling::Smooth},
      // A picture with an alpha channel keeps whole pixels where it is Glyph.
      {1.5, false, true, kGlyph, TSampling::Nearest},
      {1.5, true, true, kGlyph2x, TSampling::Smooth},
  };
  for (const TChoiceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Scale) + (c.Fitting2x ? " with Glyph2x" : "") + (c.Alpha ? ", alpha" : ""));
    TBitmap glyph = Strip(kCell, kOneA, kOneB), glyph2x = Strip(2 * kCell, kTwoA, kTwoB);
    if (c.Alpha) {
      // The same strip half see-through, read with its alpha channel.
      TArgbImage argb{glyph.Width(), glyph.Height(), glyph.Pixels()};
      for (std::uint32_t& p : argb.Pixels) p = (p & 0xFFFFFFu) | 0x80000000u;
      glyph.LoadFromData(EncodeWithAlpha(argb));
      ASSERT_TRUE(glyph.HasAlpha());
    }
    if (!c.Fitting2x) glyph2x = Solid(2 * kCell, 2 * kCell, kTwoA);
    const TRect cell{0, 0, kCell, kCell};
    const TGlyphSource source = ChooseGlyphSource(glyph, glyph2x, cell, c.Scale);
    EXPECT_EQ(source.Picture, c.Picture == kGlyph ? &glyph : &glyph2x);
    const TRect doubled{0, 0, 2 * kCell, 2 * kCell};
    EXPECT_EQ(source.Cell, c.Picture == kGlyph ? cell : doubled);
    EXPECT_EQ(source.Sampling, c.Sampling);
  }
}

// ---- stored forms ----

std::vector<std::string> PropertyNames(const std::string& text) {
  const TFormObject root = ParseFormText(text, "names.txt");
  std::vector<std::string> names;
  for (const TFormProperty& p : root.Children.at(0).Properties) names.push_back(p.Name);
  return names;
}

TEST(HeadLabelGlyph2xStoredTest, StoredRightAfterGlyphAndReadBackUnchanged) {
  struct TStoreCase {
    const char* Name;
    int Width, Height;  // of Glyph2x; 0: none
  };
  const TStoreCase cases[] = {
      {"none", 0, 0},
      {"twice Glyph's size", 4 * kCell, 2 * kCell},
      {"another size, kept as given", 3 * kCell, kCell},
  };
  for (const TStoreCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm form(nullptr);
    form.SetName("F");
    auto* label = new TKelHeadLabel(&form);
    label->SetName("H");
    label->SetParent(&form);
    const TBitmap glyph = Strip(kCell, kOneA, kOneB);
    label->SetGlyph(&glyph);
    label->SetGlyphMode(gmOverlayed);  // stored, and published right after Glyph2x
    TBitmap glyph2x;
    if (c.Width > 0) {
      glyph2x = Solid(c.Width, c.Height, kTwoA);
      glyph2x.SetPixel(1, 0, kTwoB);
      label->SetGlyph2x(&glyph2x);
    }
    const std::string text = WriteComponent(&form);
    const std::vector<std::string> names = PropertyNames(text);
    const auto at = std::find(names.begin(), names.end(), "Glyph.Data");
    ASSERT_NE(at, names.end()) << text;
    const auto stored = std::find(names.begin(), names.end(), "Glyph2x.Data");
    if (c.Width == 0) {
      EXPECT_EQ(stored, names.end()) << text;
      EXPECT_EQ(text.find("Glyph2x"), std::string::npos) << text;
    } else {
      EXPECT_EQ(stored, at + 1) << text;
    }
    EXPECT_EQ(*(at + (c.Width == 0 ? 1 : 2)), "GlyphMode") << text;

    TComponent owner(nullptr);
    TComponent* copy = ReadNewComponent(&owner, text, "glyph2x.txt");
    auto* read = dynamic_cast<TKelHeadLabel*>(copy->FindComponent("H"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Glyph2x()->Width(), c.Width);
    EXPECT_EQ(read->Glyph2x()->Pixels(), glyph2x.Pixels());
    EXPECT_EQ(read->Glyph()->Pixels(), glyph.Pixels());
    EXPECT_EQ(read->NumGlyphs(), 2);
    const std::string again = WriteComponent(copy);
    EXPECT_EQ(again, text);
    TComponent owner2(nullptr);
    EXPECT_EQ(WriteComponent(ReadNewComponent(&owner2, again, "again.txt")), text);
  }
}

TEST(HeadLabelGlyph2xStoredTest, BrokenBitmapIsReportedAsForGlyph) {
  std::vector<std::string> messages;
  for (const std::string name : {"Glyph", "Glyph2x"}) {
    SCOPED_TRACE(name);
    const std::string line = "    " + name + ".Data = {0102}\n";
    const std::string text = "object F: TForm\n  object H: TKelHeadLabel\n" + line + "  end\nend\n";
    TComponent owner(nullptr);
    try {
      ReadNewComponent(&owner, text, "broken.txt");
      ADD_FAILURE() << "read without an error";
    } catch (const EFormError& e) {
      EXPECT_EQ(e.Pos().Line, 3) << e.what();
      EXPECT_EQ(e.Pos().Column, int(line.find('{')) + 1) << e.what();
      EXPECT_EQ(e.Message().rfind("broken bitmap: ", 0), 0u) << e.what();
      messages.push_back(e.Message());
    }
    EXPECT_TRUE(owner.Components().empty());
  }
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], messages[1]);
}

}  // namespace
