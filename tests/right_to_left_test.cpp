// Right-to-left text: how BiDiMode passes from parent to child and is stored,
// and where header labels, labels and edit boxes put their content (pixels).

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace kelhead;

namespace {

constexpr TColor kBackground = clNavy;
constexpr TColor kFormColor = 0x123456;
constexpr TColor kTextColor = clYellow;
constexpr TColor kSubColor = clLime;
constexpr TColor kGlyphColor = clRed;
const std::string kHebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // shalom

bool Near(TColor c, TColor target) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((c >> shift) & 0xFF) - int((target >> shift) & 0xFF)) > 64) return false;
  return true;
}

// First and last columns of an area holding a colour (-1 when none).
struct TColumns {
  int First = -1, Last = -1;
};
TColumns ColumnsOf(const TBitmap& b, const TRect& area, TColor color) {
  TColumns c;
  for (int x = area.Left; x < area.Right; ++x)
    for (int y = area.Top; y < area.Bottom; ++y)
      if (Near(PixelToColor(b.Pixel(x, y)), color)) {
        if (c.First < 0) c.First = x;
        c.Last = x;
        break;
      }
  return c;
}

TBitmap SolidGlyph(int size) {
  TBitmap b;
  b.SetSize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) b.SetPixel(x, y, kGlyphColor);
  b.SetPixel(0, size - 1, clWhite);  // the transparent colour
  return b;
}

// Arial 10 in the text colour, an 18-pixel glyph, the caption and a sub-caption "Sub".
void GiveTexts(TKelHeadLabel& label, const std::string& caption) {
  TFont font;
  font.SetName("Arial");
  font.SetSize(10);
  font.SetColor(kTextColor);
  label.Font()->Assign(font);
  const TBitmap glyph = SolidGlyph(18);
  label.SetGlyph(&glyph);
  label.SetCaption(caption);
  label.SubCaption()->SetCaption("Sub");
  label.SubCaption()->SetColor(kSubColor);
}

struct TFixture {
  TForm Form{nullptr};
  TFixture() {
    Form.SetBounds(0, 0, 320, 120);
    Form.SetColor(kFormColor);
  }
  TKelHeadLabel* HeadLabel(const std::string& caption) {
    auto* label = new TKelHeadLabel(&Form);
    label->SetParent(&Form);
    label->SetAutoBounds(false);
    label->SetBounds(0, 0, 300, 22);
    label->Gradient()->SetStyle(gsNone);
    label->Gradient()->SetStartColor(kBackground);
    GiveTexts(*label, caption);
    return label;
  }
};

TEST(BiDiModeTest, ChildrenTakeTheirParentsModeUntilTheyHaveTheirOwn) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* follower = new TLabel(&form);
  follower->SetParent(panel);
  auto* own = new TLabel(&form);
  own->SetParent(panel);
  own->SetBiDiMode(bdRightToLeftReadingOnly);
  EXPECT_FALSE(own->ParentBiDiMode());

  panel->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(follower->BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(follower->ParentBiDiMode());
  EXPECT_EQ(own->BiDiMode(), bdRightToLeftReadingOnly);

  // Placed in a parent, a follower takes its mode at once.
  auto* late = new TKelHeadLabel(&form);
  late->SetParent(panel);
  EXPECT_EQ(late->BiDiMode(), bdRightToLeft);
  own->SetParentBiDiMode(true);
  EXPECT_EQ(own->BiDiMode(), bdRightToLeft);
  EXPECT_THROW(own->SetBiDiMode(TBiDiMode(4)), EInvalidOperation);
}

TEST(BiDiModeTest, StoredWhereItIsTheControlsOwn) {
  const std::string text =
      "object Sheet: TForm\n"
      "  object Body: TPanel\n"
      "    BiDiMode = bdRightToLeft\n"
      "    object Follower: TKelHeadLabel\n"
      "      Caption = 'x'\n"
      "    end\n"
      "    object Own: TLabel\n"
      "      BiDiMode = bdLeftToRight\n"
      "      ParentBiDiMode = False\n"
      "    end\n"
      "  end\n"
      "end\n";
  TComponent owner(nullptr);
  TComponent* form = ReadNewComponent(&owner, text, "bidi.txt");
  EXPECT_EQ(static_cast<TControl*>(form->FindComponent("Follower"))->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(static_cast<TControl*>(form->FindComponent("Own"))->BiDiMode(), bdLeftToRight);
  const std::string written = WriteComponent(form);
  // The follower stores nothing of it; the one that keeps left to right says so.
  EXPECT_EQ(written.find("BiDiMode", written.find("object Follower")),
            written.find("BiDiMode", written.find("object Own")));
  TComponent again(nullptr);
  TComponent* reread = ReadNewComponent(&again, written, "written.txt");
  EXPECT_EQ(static_cast<TControl*>(reread->FindComponent("Own"))->BiDiMode(), bdLeftToRight);
  EXPECT_EQ(static_cast<TControl*>(reread->FindComponent("Follower"))->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(WriteComponent(reread), written);
}

TEST(BiDiModeTest, HeadLabelMirrorsItsLayout) {
  struct Case {
    TBiDiMode mode;
    bool mirrored;
  };
  for (const Case& c : {Case{bdLeftToRight, false}, Case{bdRightToLeft, true}, Case{bdRightToLeftNoAlign, true},
                        Case{bdRightToLeftReadingOnly, false}}) {
    SCOPED_TRACE(int(c.mode));
    TFixture f;
    TKelHeadLabel* label = f.HeadLabel(kHebrew);
    label->SetBiDiMode(c.mode);
    const TBitmap b = RenderToBitmap(&f.Form);
    const TRect area{0, 0, 300, 22};
    const TColumns glyph = ColumnsOf(b, area, kGlyphColor);
    const TColumns caption = ColumnsOf(b, area, kTextColor);
    const TColumns sub = ColumnsOf(b, area, kSubColor);
    ASSERT_GE(caption.First, 0);
    ASSERT_GE(sub.First, 0);
    if (c.mirrored) {
      EXPECT_EQ(glyph.First, 300 - 5 - 18);
      EXPECT_EQ(glyph.Last, 300 - 5 - 1);
      EXPECT_LE(caption.Last, 300 - 28);
      EXPECT_GE(sub.First, 8);
      EXPECT_LT(sub.Last, 60);
    } else {
      EXPECT_EQ(glyph.First, 5);
      EXPECT_EQ(glyph.Last, 22);
      EXPECT_GE(caption.First, 28);
      EXPECT_LE(sub.Last, 300 - 8);
      EXPECT_GT(sub.First, 240);
    }
    // Beside a sub-caption the caption keeps to the leading edge: the right,
    // mirrored, whether or not the mode flips alignments.
    if (c.mirrored) {
      EXPECT_GT(caption.Last, 300 - 28 - 6);
    } else {
      EXPECT_LT(caption.First, 28 + 6);
    }
  }
}

TEST(BiDiModeTest, NoAlignKeepsTheCaptionsOwnAlignmentWithoutASubCaption) {
  // Mirrored, taLeft is still the left and taRight the right, next to the glyph.
  for (const TTextAlignmt alignment : {taLeft, taRight}) {
    SCOPED_TRACE(int(alignment));
    TFixture f;
    TKelHeadLabel* label = f.HeadLabel("Caption");
    label->SubCaption()->SetCaption("");
    label->SetAlignment(alignment);
    label->SetBiDiMode(bdRightToLeftNoAlign);
    const TColumns caption = ColumnsOf(RenderToBitmap(&f.Form), {0, 0, 300, 22}, kTextColor);
    ASSERT_GE(caption.First, 0);
    if (alignment == taLeft)
      EXPECT_LT(caption.First, 6);
    else
      EXPECT_GT(caption.Last, 300 - 28 - 6);
  }
}

// The demo's title bar, mirrored: a gradient from navy at the leading edge to
// white, the glyph, a caption and a sub-caption, with a wider Margin than the
// default. Each mode is compared with the same label left to right.
struct TTitleBar {
  TForm Form{nullptr};
  TKelHeadLabel* Label;
  explicit TTitleBar(bool texts, TBiDiMode mode) {
    Form.SetBounds(0, 0, 320, 40);
    Form.SetColor(kFormColor);
    Label = new TKelHeadLabel(&Form);
    Label->SetParent(&Form);
    Label->SetAutoBounds(false);
    Label->SetBounds(0, 0, 300, 22);
    Label->Gradient()->SetStartColor(clNavy);
    Label->Gradient()->SetEndColor(clWhite);
    Label->SetMargin(20);
    if (texts) GiveTexts(*Label, "Caption");
    Label->SetBiDiMode(mode);
  }
};

TEST(BiDiModeTest, TitleBarIsTheMirrorImageOfItsLeftToRightSelf) {
  constexpr int W = 300;
  auto render = [](bool texts, TBiDiMode mode) {
    TTitleBar bar(texts, mode);
    return RenderToBitmap(&bar.Form);
  };
  const TBitmap plainLtr = render(false, bdLeftToRight);
  const TBitmap textLtr = render(true, bdLeftToRight);
  const TRect area{0, 0, W, 22};
  const TColumns glyphLtr = ColumnsOf(textLtr, area, kGlyphColor), captionLtr = ColumnsOf(textLtr, area, kTextColor),
                 subLtr = ColumnsOf(textLtr, area, kSubColor);
  ASSERT_EQ(glyphLtr.First, 20);
  ASSERT_GE(captionLtr.First, 20 + 18 + 5);
  ASSERT_GE(subLtr.First, 0);
  struct Case {
    TBiDiMode mode;
    bool mirrored;
  };
  for (const Case& c :
       {Case{bdRightToLeft, true}, Case{bdRightToLeftNoAlign, true}, Case{bdRightToLeftReadingOnly, false}}) {
    SCOPED_TRACE(int(c.mode));
    // Left to right column x shows up at column x, or W - 1 - x mirrored.
    auto place = [&c](int x) { return c.mirrored ? W - 1 - x : x; };
    const TBitmap plain = render(false, c.mode);
    for (int y : {0, 11, 21})
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(PixelToColor(plain.Pixel(place(x), y)), PixelToColor(plainLtr.Pixel(x, y))) << x << "," << y;
    EXPECT_EQ(PixelToColor(plain.Pixel(place(0), 11)), clNavy);

    const TBitmap text = render(true, c.mode);
    const TColumns glyph = ColumnsOf(text, area, kGlyphColor), caption = ColumnsOf(text, area, kTextColor),
                   sub = ColumnsOf(text, area, kSubColor);
    ASSERT_GE(caption.First, 0);
    ASSERT_GE(sub.First, 0);
    // The glyph exactly; the texts within the few pixels their letters'
    // side bearings differ by when the line is anchored at its other end.
    EXPECT_EQ(std::min(glyph.First, glyph.Last), std::min(place(glyphLtr.First), place(glyphLtr.Last)));
    EXPECT_EQ(std::max(glyph.First, glyph.Last), std::max(place(glyphLtr.First), place(glyphLtr.Last)));
    const int captionLead = c.mirrored ? caption.Last : caption.First;
    const int subTrail = c.mirrored ? sub.First : sub.Last;
    EXPECT_NEAR(captionLead, place(captionLtr.First), 2);
    EXPECT_NEAR(subTrail, place(subLtr.Last), 2);
    // Margin, glyph and Spacing stay between the caption and its edge, and
    // the caption keeps clear of the sub-caption.
    if (c.mirrored) {
      EXPECT_LE(caption.Last, W - 1 - 20 - 18 - 5);
      EXPECT_GT(caption.First, sub.Last);
    } else {
      EXPECT_GE(caption.First, 20 + 18 + 5);
      EXPECT_LT(caption.Last, sub.First);
    }
  }
}

TEST(BiDiModeTest, LeftToRightPixelsAreUntouchedByTheModeMachinery) {
  // A label that took bdLeftToRight back from its parent draws as one that never left it.
  TFixture plain;
  plain.HeadLabel("Caption");
  TFixture restored;
  restored.Form.SetBiDiMode(bdRightToLeft);
  TKelHeadLabel* label = restored.HeadLabel("Caption");
  ASSERT_EQ(label->BiDiMode(), bdRightToLeft);
  restored.Form.SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(RenderToBitmap(&restored.Form).Pixels(), RenderToBitmap(&plain.Form).Pixels());
}

TEST(BiDiModeTest, LabelsAndEditBoxesFollowTheMode) {
  struct Case {
    TBiDiMode mode;
    bool atRight;
  };
  for (const Case& c : {Case{bdLeftToRight, false}, Case{bdRightToLeft, true}, Case{bdRightToLeftNoAlign, false},
                        Case{bdRightToLeftReadingOnly, false}}) {
    SCOPED_TRACE(int(c.mode));
    TForm form(nullptr);
    form.SetBounds(0, 0, 320, 80);
    form.SetColor(clWhite);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 300, 20);
    label->SetColor(clWhite);
    label->SetCaption("Proxy:");
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(0, 40, 300, 21);
    edit->SetText("Port");
    form.SetBiDiMode(c.mode);
    const TBitmap b = RenderToBitmap(&form);
    const TColumns labelText = ColumnsOf(b, {0, 0, 300, 20}, clBlack);
    const TColumns editText = ColumnsOf(b, {4, 43, 296, 58}, clBlack);
    ASSERT_GE(labelText.First, 0);
    ASSERT_GE(editText.First, 0);
    EXPECT_EQ(labelText.First > 150, c.atRight);
    EXPECT_EQ(editText.First > 150, c.atRight);
  }
}

}  // namespace
