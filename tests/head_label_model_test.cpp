// Header label state: construction, the setter rules with their refusals,
// repaints and resizes, glyph cell counting, self-sizing, the design-time
// FormMove question and stored forms.

#include <kelhead/controls/Dialogs.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/headlabel/KelHeadLabelAccess_p.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// All four bound-line bits together. In the self-sizing tests each vertical line adds one pixel of
// width and each horizontal line one pixel of height, so this mask adds 2 to both.
constexpr TBoundLines kAllLines =
    BoundLineBit(blLeft) | BoundLineBit(blTop) | BoundLineBit(blRight) | BoundLineBit(blBottom);

// Counts repaint requests. Invalidations made by a bounds change are left
// out: they belong to the resize, not to the setter's own repaint.
class TCountingLabel : public TKelHeadLabel {
 public:
  using TKelHeadLabel::TKelHeadLabel;
  // The setter test sets this to 0 just before each action, so it holds only the repaints the
  // action itself asks for.
  int Repaints = 0;

  // Counts a repaint only when the call does not come from inside SetBounds. The call is then
  // still passed to the base, so the label invalidates as usual.
  void Invalidate() override {
    if (!FInBounds) ++Repaints;
    TKelHeadLabel::Invalidate();
  }
  // Marks the whole bounds change so that its invalidations are not counted. The flag is cleared
  // again before a base exception (such as the no-parent EInvalidOperation) goes on, so later
  // repaints are counted once more.
  void SetBounds(int left, int top, int width, int height) override {
    FInBounds = true;
    try {
      TKelHeadLabel::SetBounds(left, top, width, height);
    } catch (...) {
      FInBounds = false;
      throw;
    }
    FInBounds = false;
  }

 private:
  bool FInBounds = false;
};

// The font a new label is expected to hold before it is placed on a form: Arial, size 10, bold and
// no other style.
TFont Arial10Bold() {
  TFont f;
  f.SetName("Arial");
  f.SetSize(10);
  f.SetStyle(FontStyleBit(fsBold));
  return f;
}

// A canvas of its own in the font the label's canvas holds before it is first painted.
struct TReferenceCanvas {
  TCanvas Canvas;
  // The default measures in Arial10Bold; the explicit form measures in a given font, such as the
  // one from LabelFontOnAForm.
  TReferenceCanvas() { Canvas.SetFont(Arial10Bold()); }
  explicit TReferenceCanvas(const TFont& font) { Canvas.SetFont(font); }
  // Measures on this separate canvas, so the expected numbers never depend on the label's own
  // canvas, whose font painting can change.
  int Width(const std::string& s) { return Canvas.TextWidth(s); }
  int Height(const std::string& s) { return Canvas.TextHeight(s); }
};

// Every pixel gets the one colour, so a copied bitmap can be recognised by any pixel. The
// width-to-height ratio is what the glyph setter turns into a cell count.
TBitmap Picture(int width, int height, TColor color = clRed) {
  TBitmap b;
  b.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, color);
  return b;
}

// A form with one counting label on it, which makes measuring possible.
struct TLabelOnForm {
  // Made first, so it exists when the label is created with it as owner; the 600 x 200 size gives
  // the label a parent with room.
  TForm Form{nullptr};
  // Never deleted here: the label is created with the form as its owner.
  TCountingLabel* Label;
  TLabelOnForm() : Label(new TCountingLabel(&Form)) {
    Form.SetBounds(0, 0, 600, 200);
    // With a parent set, size changes can be measured. The no-parent test shows that a resize
    // without a parent raises EInvalidOperation instead.
    Label->SetParent(&Form);
  }
};

// The font a label placed on a form paints its caption in: the form's.
TFont LabelFontOnAForm() {
  // A throwaway form, used only to read its default font; Assign copies it into a font that
  // outlives the form.
  TForm form(nullptr);
  TFont font;
  font.Assign(*form.Font());
  return font;
}

// Answers the confirmation dialog in place of the user and records every question.
class TRecordingDialogs : public TDialogService {
 public:
  // Every text passed to any of the three methods is appended here in call order; the tests
  // compare this list with the questions they expect.
  std::vector<std::string> Asked;
  // What Confirm and MessageBox return. It is mrYes unless a test sets another answer before the
  // code under test asks.
  TModalResult Answer = mrYes;
  void ShowMessage(const std::string& text, const std::string&) override { Asked.push_back(text); }
  TModalResult Confirm(const std::string& text, const std::string&) override {
    Asked.push_back(text);
    return Answer;
  }
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    Asked.push_back(text);
    return Answer;
  }
};

// Installs a recorder for one scope, so no real dialog can block a test.
class TScopedDialogs {
 public:
  // The raw pointer is taken before ownership moves into the service, so tests can still read
  // Asked. SetDialogService hands back the service that was installed before, kept to be restored.
  TScopedDialogs() {
    auto recorder = std::make_unique<TRecordingDialogs>();
    FRecorder = recorder.get();
    FPrevious = SetDialogService(std::move(recorder));
  }
  // Puts the earlier service back when the scope ends, so each loop iteration gets a fresh, empty
  // recorder.
  ~TScopedDialogs() { SetDialogService(std::move(FPrevious)); }
  TRecordingDialogs& operator*() const { return *FRecorder; }
  TRecordingDialogs* operator->() const { return FRecorder; }

 private:
  TRecordingDialogs* FRecorder;
  std::unique_ptr<TDialogService> FPrevious;
};

// ---- construction ----

TEST(HeadLabelConstructionTest, StartsWithTheDeclaredValues) {
  // No owner and no parent: none of the getters checked here need one.
  TKelHeadLabel label(nullptr);
  EXPECT_EQ(label.Alignment(), taLeft);
  EXPECT_EQ(label.Align(), alNone);
  EXPECT_TRUE(label.AutoBounds());
  EXPECT_EQ(label.BoundLines(), 0);
  EXPECT_EQ(label.BoundColor(), clGray);
  EXPECT_FALSE(label.FormMove());
  ASSERT_NE(label.Glyph(), nullptr);
  EXPECT_TRUE(label.Glyph()->Empty());
  ASSERT_NE(label.Glyph2x(), nullptr);
  EXPECT_TRUE(label.Glyph2x()->Empty());
  EXPECT_EQ(label.GlyphMode(), gmNormal);
  EXPECT_EQ(label.Margin(), 5);
  EXPECT_EQ(label.NumGlyphs(), 1);
  EXPECT_EQ(label.Spacing(), 5);
  EXPECT_EQ(label.About(), nullptr);
  EXPECT_TRUE(label.Caption().empty());
  EXPECT_FALSE(label.OnClick() || label.OnDblClick() || label.OnGlyphClick() || label.OnGlyphDblClick());
  // Reads a private colour table through the access helper. Every entry starts at 0.
  const auto& colors = TKelHeadLabelAccess::Colors(label);
  EXPECT_TRUE(std::all_of(colors.begin(), colors.end(), [](TColor c) { return c == 0; }));

  // The gradient defaults: 64 steps running from clGray to clSilver, with gsLeft.
  const TGradient& g = *label.Gradient();
  EXPECT_EQ(g.ColorSteps(), 64);
  EXPECT_EQ(g.EndColor(), clSilver);
  EXPECT_EQ(g.StartColor(), clGray);
  EXPECT_EQ(g.Style(), gsLeft);

  // The sub-caption starts empty and not in an ellipsis, in clWindowText, style 0, size 8 and an
  // 8-pixel margin.
  const TSubCaption& s = *label.SubCaption();
  EXPECT_TRUE(s.Caption().empty());
  EXPECT_EQ(s.Color(), clWindowText);
  EXPECT_EQ(s.Style(), 0);
  EXPECT_EQ(s.Size(), 8);
  EXPECT_FALSE(s.Ellipsis());
  EXPECT_EQ(s.Margin(), 8);

  // The base label's own sizing is off; the font is Arial 10 bold and still followed from a parent.
  EXPECT_FALSE(label.AutoSize());
  EXPECT_TRUE(label.ParentFont());
  EXPECT_TRUE(label.Font()->SameAs(Arial10Bold()));
}

// A new label is only one space wide and high in its construction font, because self-sizing has
// not run yet.
TEST(HeadLabelConstructionTest, SizeIsOneSpaceInArial10BoldNotTheSelfSizedBounds) {
  TCanvas canvas;
  canvas.SetFont(Arial10Bold());
  TRect space{0, 0, 0, 0};
  // DT_CALCRECT only measures. It widens the empty rectangle to the extent of the single space and
  // draws nothing.
  canvas.DrawText(" ", space, DT_CALCRECT | DT_SINGLELINE);
  ASSERT_GT(space.Width(), 0);

  TKelHeadLabel label(nullptr);
  EXPECT_EQ(label.Width(), space.Width());
  EXPECT_EQ(label.Height(), space.Height());
  // Self-sizing would add at least the margins and "... ".
  EXPECT_LT(label.Width(), 5 + 5 + 8 + canvas.TextWidth("... "));
}

// Changing the form's font after the label is placed must reach the label, because ParentFont is
// still true.
TEST(HeadLabelConstructionTest, TakesTheParentsFontOncePlaced) {
  TLabelOnForm f;
  f.Form.Font()->SetName("Courier New");
  EXPECT_TRUE(f.Label->ParentFont());
  EXPECT_TRUE(f.Label->Font()->SameAs(*f.Form.Font()));
}

// ---- setters ----

struct TSetterCase {
  const char* Name;
  // Runs before the test fixes the bounds at 300 x 40, so its own resizes and repaints are not
  // counted.
  std::function<void(TKelHeadLabel&)> Setup;
  std::function<void(TKelHeadLabel&)> Action;
  std::function<void(const TKelHeadLabel&)> Expect;
  // Whether the action must cause at least one counted repaint.
  bool Repainted;
  // Whether the bounds must differ from 300 x 40 after the action.
  bool Resized;
};

// A filled picture saved as bytes, so a case can load it straight into the Glyph bitmap, past the
// label's setter.
std::vector<std::uint8_t> BmpFile(int width, int height) { return Picture(width, height).SaveToData(); }

// Each refusal is a case that expects the old value with neither a repaint nor a resize. Unchanged
// values are covered in the same way, except where a setter repaints anyway.
std::vector<TSetterCase> SetterCases() {
  // Setup for cases that start from the constructed label plus the "Header" caption the test sets.
  auto none = [](TKelHeadLabel&) {};
  return {
      {"ColorSteps stored", none, [](auto& l) { l.Gradient()->SetColorSteps(32); },
       [](auto& l) { EXPECT_EQ(l.Gradient()->ColorSteps(), 32); }, true, false},
      {"ColorSteps 0 refused", none, [](auto& l) { l.Gradient()->SetColorSteps(0); },
       [](auto& l) { EXPECT_EQ(l.Gradient()->ColorSteps(), 64); }, false, false},
      {"StartColor stored", none, [](auto& l) { l.Gradient()->SetStartColor(clRed); },
       [](auto& l) { EXPECT_EQ(l.Gradient()->StartColor(), clRed); }, true, false},
      {"StartColor unchanged does nothing", none, [](auto& l) { l.Gradient()->SetStartColor(clGray); },
       [](auto& l) { EXPECT_EQ(l.Gradient()->StartColor(), clGray); }, false, false},
      {"EndColor stored", none, [](auto& l) { l.Gradient()->SetEndColor(clBlue); },
       [](auto& l) { EXPECT_EQ(l.Gradient()->EndColor(), clBlue); }, true, false},
      {"gradient Style stored", none, [](auto& l) { l.Gradient()->SetStyle(gsTop); },
       [](auto& l) { EXPECT_EQ(l.Gradient()->Style(), gsTop); }, true, false},

      {"SubCaption.Color stored", none, [](auto& l) { l.SubCaption()->SetColor(clRed); },
       [](auto& l) { EXPECT_EQ(l.SubCaption()->Color(), clRed); }, true, false},
      {"SubCaption.Style repaints without resize", [](auto& l) { l.SubCaption()->SetCaption("Proxy"); },
       [](auto& l) { l.SubCaption()->SetStyle(FontStyleBit(fsItalic)); },
       [](auto& l) { EXPECT_EQ(l.SubCaption()->Style(), FontStyleBit(fsItalic)); }, true, false},
      {"SubCaption.Size repaints without resize", [](auto& l) { l.SubCaption()->SetCaption("Proxy"); },
       [](auto& l) { l.SubCaption()->SetSize(20); }, [](auto& l) { EXPECT_EQ(l.SubCaption()->Size(), 20); }, true,
       false},
      {"SubCaption.Margin resizes", none, [](auto& l) { l.SubCaption()->SetMargin(20); },
       [](auto& l) { EXPECT_EQ(l.SubCaption()->Margin(), 20); }, true, true},
      {"SubCaption.Caption forces taLeft and resizes", [](auto& l) { l.SetAlignment(taRight); },
       [](auto& l) { l.SubCaption()->SetCaption("Proxy"); },
       [](auto& l) {
         // The setup set taRight, so reading taLeft here shows that setting the sub-caption forced
         // the alignment back.
         EXPECT_EQ(l.SubCaption()->Caption(), "Proxy");
         EXPECT_EQ(l.Alignment(), taLeft);
       },
       true, true},
      {"SubCaption.Caption unchanged does nothing", none, [](auto& l) { l.SubCaption()->SetCaption(""); },
       [](auto& l) { EXPECT_EQ(l.Alignment(), taLeft); }, false, false},
      {"Ellipsis refused without a sub-caption", none, [](auto& l) { l.SubCaption()->SetEllipsis(true); },
       [](auto& l) {
         // Refused: with no sub-caption text, the flag stays off and the text read back is empty.
         EXPECT_FALSE(l.SubCaption()->Ellipsis());
         EXPECT_EQ(l.GetSubCaptionText(), "");
       },
       false, false},
      {"Ellipsis taken with a sub-caption", [](auto& l) { l.SubCaption()->SetCaption("x"); },
       [](auto& l) { l.SubCaption()->SetEllipsis(true); },
       [](auto& l) {
         EXPECT_TRUE(l.SubCaption()->Ellipsis());
         // With Ellipsis on, "..." is appended to the sub-caption text: "x" reads back as "x...".
         EXPECT_EQ(l.GetSubCaptionText(), "x...");
       },
       true, true},
      {"clearing the sub-caption switches Ellipsis off",
       [](auto& l) {
         // The caption comes first, because Ellipsis is refused while the sub-caption is empty.
         l.SubCaption()->SetCaption("x");
         l.SubCaption()->SetEllipsis(true);
       },
       [](auto& l) { l.SubCaption()->SetCaption(""); },
       [](auto& l) {
         // Clearing the sub-caption text also switched Ellipsis off.
         EXPECT_FALSE(l.SubCaption()->Ellipsis());
         EXPECT_EQ(l.GetSubCaptionText(), "");
       },
       true, true},

      {"taCenter refused with a sub-caption", [](auto& l) { l.SubCaption()->SetCaption("x"); },
       [](auto& l) { l.SetAlignment(taCenter); }, [](auto& l) { EXPECT_EQ(l.Alignment(), taLeft); }, false, false},
      {"taCenter taken without a sub-caption", none, [](auto& l) { l.SetAlignment(taCenter); },
       [](auto& l) { EXPECT_EQ(l.Alignment(), taCenter); }, true, false},
      {"taLeft repaints even when unchanged", none, [](auto& l) { l.SetAlignment(taLeft); },
       [](auto& l) { EXPECT_EQ(l.Alignment(), taLeft); }, true, false},

      {"BoundLines repaint without resize", none, [](auto& l) { l.SetBoundLines(kAllLines); },
       [](auto& l) { EXPECT_EQ(l.BoundLines(), kAllLines); }, true, false},
      {"BoundColor stored", none, [](auto& l) { l.SetBoundColor(clRed); },
       [](auto& l) { EXPECT_EQ(l.BoundColor(), clRed); }, true, false},
      {"GlyphMode stored", none, [](auto& l) { l.SetGlyphMode(gmOverlayed); },
       [](auto& l) { EXPECT_EQ(l.GlyphMode(), gmOverlayed); }, true, false},
      {"Margin resizes", none, [](auto& l) { l.SetMargin(9); }, [](auto& l) { EXPECT_EQ(l.Margin(), 9); }, true, true},
      {"Margin unchanged does nothing", none, [](auto& l) { l.SetMargin(5); },
       [](auto& l) { EXPECT_EQ(l.Margin(), 5); }, false, false},
      {"Spacing resizes", none, [](auto& l) { l.SetSpacing(9); }, [](auto& l) { EXPECT_EQ(l.Spacing(), 9); }, true,
       true},
      {"NumGlyphs repaints without resize", none, [](auto& l) { l.SetNumGlyphs(3); },
       [](auto& l) { EXPECT_EQ(l.NumGlyphs(), 3); }, true, false},
      {"NumGlyphs repaints even when unchanged", none, [](auto& l) { l.SetNumGlyphs(1); },
       [](auto& l) { EXPECT_EQ(l.NumGlyphs(), 1); }, true, false},
      {"NumGlyphs 0 refused", [](auto& l) { l.SetNumGlyphs(2); }, [](auto& l) { l.SetNumGlyphs(0); },
       [](auto& l) { EXPECT_EQ(l.NumGlyphs(), 2); }, false, false},
      {"NumGlyphs negative refused", none, [](auto& l) { l.SetNumGlyphs(-4); },
       [](auto& l) { EXPECT_EQ(l.NumGlyphs(), 1); }, false, false},

      {"AutoBounds off keeps the size", none, [](auto& l) { l.SetAutoBounds(false); },
       [](auto& l) { EXPECT_FALSE(l.AutoBounds()); }, false, false},
      {"AutoBounds on sizes at once", [](auto& l) { l.SetAutoBounds(false); }, [](auto& l) { l.SetAutoBounds(true); },
       [](auto& l) { EXPECT_TRUE(l.AutoBounds()); }, false, true},
      {"Margin with AutoBounds off does not resize", [](auto& l) { l.SetAutoBounds(false); },
       [](auto& l) { l.SetMargin(9); }, [](auto& l) { EXPECT_EQ(l.Margin(), 9); }, true, false},

      {"Glyph setter copies, counts and resizes", none,
       [](auto& l) {
         // p is destroyed before Expect runs, so the 48 x 16 read back there comes from the
         // label's own bitmap.
         const TBitmap p = Picture(48, 16);
         l.SetGlyph(&p);
       },
       [](auto& l) {
         EXPECT_EQ(l.Glyph()->Width(), 48);
         EXPECT_EQ(l.Glyph()->Height(), 16);
         // A 48 x 16 picture counts as three 16 x 16 cells.
         EXPECT_EQ(l.NumGlyphs(), 3);
       },
       true, true},
      {"own Glyph object changes nothing",
       [](auto& l) {
         const TBitmap p = Picture(48, 16);
         l.SetGlyph(&p);
         // A count that differs from the 3 the glyph gives, so any recount would show.
         l.SetNumGlyphs(2);
       },
       [](auto& l) { l.SetGlyph(l.Glyph()); }, [](auto& l) { EXPECT_EQ(l.NumGlyphs(), 2); }, false, false},
      {"empty Glyph reference empties it",
       [](auto& l) {
         const TBitmap p = Picture(48, 16);
         l.SetGlyph(&p);
       },
       [](auto& l) { l.SetGlyph(nullptr); },
       [](auto& l) {
         // Passing nullptr empties Glyph and sets the count back to 1, and the label resizes.
         EXPECT_TRUE(l.Glyph()->Empty());
         EXPECT_EQ(l.NumGlyphs(), 1);
       },
       true, true},
      {"Glyph2x setter copies and repaints, keeping cells and size",
       [](auto& l) {
         const TBitmap p = Picture(48, 16);
         l.SetGlyph(&p);
       },
       [](auto& l) {
         // Blue and twice the glyph's size. The blue pixel checked below shows the picture went
         // into Glyph2x and not into Glyph.
         const TBitmap p = Picture(96, 32, clBlue);
         l.SetGlyph2x(&p);
       },
       [](auto& l) {
         EXPECT_EQ(l.Glyph2x()->Width(), 96);
         EXPECT_EQ(l.Glyph2x()->Pixel(0, 0), ColorToPixel(clBlue));
         EXPECT_EQ(l.Glyph()->Width(), 48);
         // Setting Glyph2x leaves Glyph, its count of 3 and the bounds as they were.
         EXPECT_EQ(l.NumGlyphs(), 3);
       },
       true, false},
      {"Glyph2x of another size is kept, Glyph's cells with it",
       [](auto& l) {
         const TBitmap p = Picture(48, 16);
         l.SetGlyph(&p);
       },
       [](auto& l) {
         // 64 x 32 is not twice 48 x 16, yet it is stored and the count from Glyph stays at 3.
         const TBitmap p = Picture(64, 32);
         l.SetGlyph2x(&p);
       },
       [](auto& l) {
         EXPECT_EQ(l.Glyph2x()->Width(), 64);
         EXPECT_EQ(l.NumGlyphs(), 3);
       },
       true, false},
      {"empty Glyph2x reference empties it",
       [](auto& l) {
         // Filled first, so that emptying it with nullptr is an actual change and repaints.
         const TBitmap p = Picture(32, 32);
         l.SetGlyph2x(&p);
       },
       [](auto& l) { l.SetGlyph2x(nullptr); }, [](auto& l) { EXPECT_TRUE(l.Glyph2x()->Empty()); }, true, false},
      {"own Glyph2x object changes nothing", none, [](auto& l) { l.SetGlyph2x(l.Glyph2x()); },
       [](auto& l) { EXPECT_TRUE(l.Glyph2x()->Empty()); }, false, false},
      {"loading into Glyph neither counts nor resizes", none, [](auto& l) { l.Glyph()->LoadFromData(BmpFile(48, 16)); },
       [](auto& l) {
         // Loading bytes into the Glyph bitmap bypasses SetGlyph, so the count stays at the
         // constructed 1 and the label does not resize.
         EXPECT_EQ(l.Glyph()->Width(), 48);
         EXPECT_EQ(l.NumGlyphs(), 1);
       },
       false, false},

      {"Caption change repaints and resizes", none, [](auto& l) { l.SetCaption("Another header"); },
       [](auto& l) { EXPECT_EQ(l.Caption(), "Another header"); }, true, true},
      {"Font change repaints without resize", none, [](auto& l) { l.Font()->SetSize(20); },
       [](auto& l) { EXPECT_EQ(l.Font()->Size(), 20); }, true, false},
      {"FormMove at run time only stores", none, [](auto& l) { l.SetFormMove(true); },
       [](auto& l) {
         // Outside design mode only the flag changes: Align stays alNone and no dialog is shown.
         EXPECT_TRUE(l.FormMove());
         EXPECT_EQ(l.Align(), alNone);
       },
       false, false},
  };
}

TEST(HeadLabelSetterTest, RepaintsResizesAndRefusesAsDeclared) {
  // Each case gets its own recorder, form and label, so no state carries over between cases.
  for (const TSetterCase& c : SetterCases()) {
    SCOPED_TRACE(c.Name);
    // Installed before the label exists. The final check expects that no setter asked anything.
    TScopedDialogs dialogs;
    TLabelOnForm f;
    TCountingLabel& label = *f.Label;
    // A non-empty caption gives self-sizing text to measure, and the setups build on it.
    label.SetCaption("Header");
    c.Setup(label);
    // A size self-sizing never gives, so that any resize shows.
    label.SetBounds(10, 10, 300, 40);
    // Cleared after setup and SetBounds, so only the action's own repaints are counted.
    label.Repaints = 0;
    c.Action(label);
    c.Expect(label);
    // Only whether any repaint happened is compared, not how many.
    EXPECT_EQ(label.Repaints > 0, c.Repainted) << label.Repaints << " repaints";
    // Any change away from 300 x 40 counts as a resize, which is why the test fixes a size that
    // self-sizing never gives for these captions.
    EXPECT_EQ(label.Width() != 300 || label.Height() != 40, c.Resized) << label.Width() << " x " << label.Height();
    EXPECT_TRUE(dialogs->Asked.empty());
  }
}

// When the width is a whole multiple of the height, the count is width / height (80 x 16 gives 5,
// 4096 x 16 gives 256). Otherwise it is 1: 40 x 16 is 2.5 heights, and 16 x 32 is narrower than it
// is tall.
TEST(HeadLabelSetterTest, GlyphSetterCountsSquareCells) {
  struct TCount {
    int Width, Height, Cells;
  };
  for (const TCount c :
       {TCount{48, 16, 3}, {80, 16, 5}, {64, 16, 4}, {40, 16, 1}, {16, 32, 1}, {16, 16, 1}, {4096, 16, 256}}) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    TLabelOnForm f;
    // Set to 2 first, so a result of 1 proves a recount and not a leftover value.
    f.Label->SetNumGlyphs(2);
    const TBitmap picture = Picture(c.Width, c.Height);
    f.Label->SetGlyph(&picture);
    EXPECT_EQ(f.Label->NumGlyphs(), c.Cells);
  }
}

TEST(HeadLabelSetterTest, AlignClientSwitchesAutoBoundsOffUntilAlignChanges) {
  TLabelOnForm f;
  TCountingLabel& label = *f.Label;
  label.SetCaption("Header");
  // alClient switches AutoBounds off, and the bounds then follow the form's client rectangle, not
  // self-sizing.
  label.SetAlign(alClient);
  EXPECT_FALSE(label.AutoBounds());
  EXPECT_EQ(label.BoundsRect(), f.Form.ClientRect());  // the alignment's size, not self-sizing's

  // Switching AutoBounds on is refused while Align is alClient.
  label.SetAutoBounds(true);
  EXPECT_FALSE(label.AutoBounds());
  label.SetMargin(30);  // AutoBounds is off: no resize
  EXPECT_EQ(label.BoundsRect(), f.Form.ClientRect());

  // Once Align leaves alClient, AutoBounds can be switched on again, and it sizes the label at
  // once, away from the client rectangle.
  label.SetAlign(alNone);
  label.SetAutoBounds(true);
  EXPECT_TRUE(label.AutoBounds());
  EXPECT_NE(label.BoundsRect(), f.Form.ClientRect());
}

TEST(HeadLabelSetterTest, SizeChangeWithoutParentRaisesTheNoParentError) {
  // Each of these changes resizes while AutoBounds is on.
  const std::vector<std::pair<const char*, std::function<void(TKelHeadLabel&)>>> sizing = {
      {"Margin", [](auto& l) { l.SetMargin(9); }},
      {"Spacing", [](auto& l) { l.SetSpacing(9); }},
      {"SubCaption.Margin", [](auto& l) { l.SubCaption()->SetMargin(9); }},
      {"SubCaption.Caption", [](auto& l) { l.SubCaption()->SetCaption("x"); }},
      {"Caption", [](auto& l) { l.SetCaption("x"); }},
      {"Glyph",
       [](auto& l) {
         const TBitmap p = Picture(16, 16);
         l.SetGlyph(&p);
       }},
  };
  for (const auto& [name, change] : sizing) {
    SCOPED_TRACE(name);
    // A label with no parent and AutoBounds on: each sizing change raises EInvalidOperation.
    TKelHeadLabel label(nullptr);
    EXPECT_THROW(change(label), EInvalidOperation);

    // With AutoBounds off the same change needs no resize, so it raises nothing without a parent.
    TKelHeadLabel quiet(nullptr);
    quiet.SetAutoBounds(false);
    EXPECT_NO_THROW(change(quiet));
  }
  TKelHeadLabel switched(nullptr);
  switched.SetAutoBounds(false);
  // Switching AutoBounds on sizes the label at once, so without a parent it raises the same error.
  EXPECT_THROW(switched.SetAutoBounds(true), EInvalidOperation);

  // Changes that never resize need no parent.
  TScopedDialogs dialogs;
  // SetFormMove here runs outside design mode; the recorder installed above keeps a real dialog
  // from opening should one be asked.
  TKelHeadLabel label(nullptr);
  EXPECT_NO_THROW({
    label.SetBoundLines(kAllLines);
    label.SubCaption()->SetSize(14);
    label.Gradient()->SetStyle(gsTop);
    label.SetFormMove(true);
  });
}

// ---- self-sizing ----

TEST(HeadLabelAutoBoundsTest, AlignmentDecidesWhichSidesAreSized) {
  // The label takes the form's font, so the expected sizes are measured in that font.
  TReferenceCanvas ref(LabelFontOnAForm());
  // The caption, Margin 5 and Spacing 5, "Proxy..." (the sub-caption with its ellipsis), the
  // sub-caption margin 8, "... ", and 2 for the left and right bound lines.
  const int expectedWidth = ref.Width("Header") + 5 + 5 + ref.Width("Proxy...") + 8 + ref.Width("... ") + 2;
  // The taller of the caption and the sub-caption text, plus 2 for the top and bottom lines.
  const int expectedHeight = std::max(ref.Height("Header"), ref.Height("Proxy...")) + 2;
  struct TAlignCase {
    TAlign Align;
    bool Width, Height;
  };
  // alNone sizes both sides, alTop and alBottom only the height, alLeft and alRight only the
  // width, and alClient neither; an unsized side keeps 300 or 40.
  for (const TAlignCase c : {TAlignCase{alNone, true, true},
                             {alTop, false, true},
                             {alBottom, false, true},
                             {alLeft, true, false},
                             {alRight, true, false},
                             {alClient, false, false}}) {
    SCOPED_TRACE(int(c.Align));
    TLabelOnForm f;
    TCountingLabel& label = *f.Label;
    // Off during setup, so nothing resizes before the explicit UpdateAutoBounds call below.
    label.SetAutoBounds(false);
    label.SetCaption("Header");
    label.SubCaption()->SetCaption("Proxy");
    label.SubCaption()->SetEllipsis(true);
    label.SetBoundLines(kAllLines);
    f.Form.DisableAlign();  // the parent would otherwise size the aligned sides itself
    label.SetBounds(0, 0, 300, 40);
    label.SetAlign(c.Align);
    // Runs the self-sizing once, with the alignment already set.
    label.UpdateAutoBounds();
    EXPECT_EQ(label.Width(), c.Width ? expectedWidth : 300);
    EXPECT_EQ(label.Height(), c.Height ? expectedHeight : 40);
  }
}

TEST(HeadLabelAutoBoundsTest, VerticalLinesWidenAndHorizontalLinesHeighten) {
  TReferenceCanvas ref(LabelFontOnAForm());
  // The size with no lines: caption, Margin and Spacing 5 each, sub-caption margin 8 and "... ";
  // the empty sub-caption adds no width.
  const int baseWidth = ref.Width("Header") + 5 + 5 + 8 + ref.Width("... ");
  const int baseHeight = ref.Height("Header");
  struct TLinesCase {
    TBoundLines Lines;
    int Vertical, Horizontal;
  };
  // For example, left, right and bottom give base width + 2 and base height + 1.
  for (const TLinesCase c : {TLinesCase{0, 0, 0},
                             {BoundLineBit(blLeft), 1, 0},
                             {BoundLineBit(blTop), 0, 1},
                             {BoundLineBit(blLeft) | BoundLineBit(blRight) | BoundLineBit(blBottom), 2, 1},
                             {BoundLineBit(blTop) | BoundLineBit(blBottom) | BoundLineBit(blRight), 1, 2}}) {
    SCOPED_TRACE(int(c.Lines));
    TLabelOnForm f;
    f.Label->SetBoundLines(c.Lines);
    f.Label->SetCaption("Header");  // runs the self-sizing
    EXPECT_EQ(f.Label->Width(), baseWidth + c.Vertical);
    EXPECT_EQ(f.Label->Height(), baseHeight + c.Horizontal);
  }
}

TEST(HeadLabelAutoBoundsTest, CountsTheWholeGlyphStripAndItsHeight) {
  TReferenceCanvas ref(LabelFontOnAForm());
  TLabelOnForm f;
  TCountingLabel& label = *f.Label;
  label.SetCaption("Header");
  const TBitmap strip = Picture(60, 30);  // two cells of 30 x 30, taller than the text
  label.SetGlyph(&strip);
  // 60 wide and 30 high gives two square cells.
  EXPECT_EQ(label.NumGlyphs(), 2);
  // The whole 60-pixel strip counts toward the width, not one cell; the 0 stands for the empty
  // sub-caption.
  EXPECT_EQ(label.Width(), ref.Width("Header") + 5 + 60 + 5 + 0 + 8 + ref.Width("... "));
  // The glyph's 30 pixels exceed the text height, so they set the height; no bound lines add to it
  // here.
  EXPECT_EQ(label.Height(), 30);
}

// Texts are measured in the fonts they are painted in, whatever the canvas
// held before: a caption in a large font is not clipped, and the sub-caption
// counts in its own size.
TEST(HeadLabelAutoBoundsTest, MeasuresInTheFontsItPaintsWith) {
  struct TFontCase {
    int CaptionHeight;
    int SubCaptionSize;  // 0: no sub-caption
  };
  // Caption heights are given as font heights and sub-caption sizes in points. When the size is 0,
  // the sub-caption reference canvas still uses the default 8, but nothing is measured on it.
  for (const TFontCase c : {TFontCase{-11, 0}, {-16, 0}, {-24, 0}, {-40, 0}, {-11, 24}, {-24, 8}}) {
    SCOPED_TRACE(std::to_string(c.CaptionHeight) + " / " + std::to_string(c.SubCaptionSize));
    TLabelOnForm f;
    TCountingLabel& label = *f.Label;
    TFont font;
    font.SetName("Arial");
    font.SetHeight(c.CaptionHeight);
    TCanvas captionFont;
    captionFont.SetFont(font);
    TCanvas subFont;
    // The same font object is reused for the sub-caption reference, changing only its size.
    font.SetSize(c.SubCaptionSize ? c.SubCaptionSize : 8);
    subFont.SetFont(font);
    label.Font()->SetName("Arial");
    label.Font()->SetHeight(c.CaptionHeight);
    if (c.SubCaptionSize) {
      label.SubCaption()->SetCaption("Proxy");
      label.SubCaption()->SetSize(std::uint8_t(c.SubCaptionSize));
    }
    // Painting first leaves the canvas in another font; it must not matter.
    RenderToBitmap(&f.Form);
    label.SetCaption("Header");  // runs the self-sizing
    const std::string sub = c.SubCaptionSize ? "Proxy" : "";
    // Both texts are measured in the fonts they paint in: "Header" in the caption font, the
    // sub-caption in its own size.
    const int height = std::max(captionFont.TextHeight("Header"), c.SubCaptionSize ? subFont.TextHeight(sub) : 0);
    EXPECT_EQ(label.Height(), height);
    EXPECT_EQ(label.Width(),
              captionFont.TextWidth("Header") + 5 + 5 + captionFont.TextWidth(sub) + 8 + captionFont.TextWidth("... "));
    // Self-sized, the whole caption fits: nothing is cut (fitted, as painting
    // fits it, in the caption font).
    label.Canvas()->SetFont(*label.Font());
    // At the self-sized width the whole caption fits, so nothing is cut.
    EXPECT_EQ(TKelHeadLabelAccess::FitCaption(label, 5 + 5), "Header");
  }
}

// ---- FormMove in design mode ----

TEST(HeadLabelFormMoveTest, AsksForTopAlignmentOnlyInDesignModeAndNotWhileLoading) {
  struct TMoveCase {
    const char* Name;
    bool Designing;
    bool Loading;  // read from stored text: opened, pasted, undone
    TAlign AlignBefore;
    TModalResult Answer;
    bool Asks;
    TAlign AlignAfter;
  };
  // A question is asked only in design mode, when not loading and when Align is not already alTop.
  // The answer then decides whether Align becomes alTop, as the bottom case shows.
  const TMoveCase cases[] = {
      {"design, Yes", true, false, alNone, mrYes, true, alTop},
      {"design, No", true, false, alNone, mrNo, true, alNone},
      {"design, already at top", true, false, alTop, mrYes, false, alTop},
      {"design, bottom, Yes", true, false, alBottom, mrYes, true, alTop},
      {"design, read from stored text", true, true, alNone, mrYes, false, alNone},
      {"run time", false, false, alNone, mrYes, false, alNone},
  };
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScopedDialogs dialogs;
    dialogs->Answer = c.Answer;
    TLabelOnForm f;
    // Off, so aligning to the top does not also start a self-size.
    f.Label->SetAutoBounds(false);
    f.Label->SetAlign(c.AlignBefore);
    f.Label->SetDesigning(c.Designing);
    f.Label->SetLoading(c.Loading);
    f.Label->SetFormMove(true);
    // FormMove is stored in every case, whatever the answer.
    EXPECT_TRUE(f.Label->FormMove());
    EXPECT_EQ(f.Label->Align(), c.AlignAfter);
    // The exact question text, asked once, or no question at all.
    EXPECT_EQ(dialogs->Asked, c.Asks ? std::vector<std::string>{"Set Align to top?"} : std::vector<std::string>{});
    // Already on: the setter does nothing, so it never asks twice.
    f.Label->SetFormMove(true);
    EXPECT_EQ(dialogs->Asked.size(), c.Asks ? 1u : 0u);
  }
}

// ---- stored forms ----

TFormObject OnlyChild(const TFormObject& root) {
  // The written form is expected to hold exactly one child, the label. at() throws on an empty
  // list rather than reading past it.
  EXPECT_EQ(root.Children.size(), 1u);
  return root.Children.at(0);
}

// The names come out in the order they were written.
std::vector<std::string> PropertyNames(const TFormObject& o) {
  std::vector<std::string> names;
  for (const TFormProperty& p : o.Properties) names.push_back(p.Name);
  return names;
}

// The label's lines go between its object and end lines, indented by the callers. The first label
// line is the fifth line of the resulting text.
std::string FormWithLabel(const std::string& labelLines) {
  return "object F: TForm\n  ClientWidth = 400\n  ClientHeight = 100\n  object H: TKelHeadLabel\n" + labelLines +
         "  end\nend\n";
}

// Registers first, so the reader can create TKelHeadLabel by its class name. dynamic_cast yields
// nullptr when "H" is not a TKelHeadLabel.
TKelHeadLabel* ReadLabel(TComponent& owner, const std::string& text) {
  RegisterKelHeadLabel();
  TComponent* form = ReadNewComponent(&owner, text, "label.txt");
  return dynamic_cast<TKelHeadLabel*>(form->FindComponent("H"));
}

TEST(HeadLabelStoredFormTest, WritesOnlyChangesPlusTheValuesWithoutDefault) {
  RegisterKelHeadLabel();
  TForm form(nullptr);
  form.SetName("F");
  auto* label = new TKelHeadLabel(&form);
  label->SetName("H");
  label->SetParent(&form);

  // With nothing changed, only these seven names are written, in this order.
  const TFormObject plain = OnlyChild(ParseFormText(WriteComponent(&form), "plain.txt"));
  EXPECT_EQ(plain.ClassName, "TKelHeadLabel");
  EXPECT_EQ(PropertyNames(plain), (std::vector<std::string>{"Left", "Top", "Width", "Height", "BoundLines",
                                                            "SubCaption.Ellipsis", "SubCaption.Style"}));

  // Switched off first, so the following changes keep the bounds, and the bounds compared after
  // reading are the ones written.
  label->SetAutoBounds(false);
  label->SetCaption("Header");
  label->SetBoundLines(BoundLineBit(blBottom));
  label->Gradient()->SetStartColor(clNavy);
  label->Gradient()->SetColorSteps(255);
  label->SubCaption()->SetCaption("Proxy");
  label->SubCaption()->SetEllipsis(true);
  label->SetNumGlyphs(4);
  const std::string text = WriteComponent(&form);
  const TFormObject changed = OnlyChild(ParseFormText(text, "changed.txt"));
  const std::vector<std::string> names = PropertyNames(changed);
  for (const char* expected : {"AutoBounds", "BoundLines", "Gradient.ColorSteps", "Gradient.StartColor", "NumGlyphs",
                               "SubCaption.Caption", "SubCaption.Ellipsis", "SubCaption.Style", "Caption"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << "\n" << text;
  // Values left at their defaults are not written, and neither is the font name while the font
  // still follows the parent.
  for (const char* absent : {"About", "Alignment", "Gradient.EndColor", "Gradient.Style", "Margin", "Font.Name"})
    EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << absent << "\n" << text;

  TComponent owner(nullptr);
  // Reads the written text into a new owner, so the copy is built only from what was stored.
  TComponent* copy = ReadNewComponent(&owner, text, "changed.txt");
  auto* read = dynamic_cast<TKelHeadLabel*>(copy->FindComponent("H"));
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->AutoBounds());
  EXPECT_EQ(read->BoundsRect(), label->BoundsRect());
  EXPECT_EQ(read->Caption(), "Header");
  EXPECT_EQ(read->BoundLines(), BoundLineBit(blBottom));
  EXPECT_EQ(read->Gradient()->StartColor(), clNavy);
  EXPECT_EQ(read->Gradient()->ColorSteps(), 255);
  // The sub-caption and its ellipsis flag both came back: "Proxy" reads as "Proxy...".
  EXPECT_EQ(read->GetSubCaptionText(), "Proxy...");
  EXPECT_EQ(read->NumGlyphs(), 4);
  // Writing the copy again gives exactly the same text: nothing is lost or added in the round
  // trip.
  EXPECT_EQ(WriteComponent(copy), text);
}

TEST(HeadLabelStoredFormTest, StoredValuesGoThroughTheSetters) {
  TComponent owner(nullptr);
  // A stored taRight is kept when no sub-caption is stored.
  TKelHeadLabel* right = ReadLabel(owner, FormWithLabel("    Alignment = taRight\n    Caption = 'Header'\n"));
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->Alignment(), taRight);

  // A stored sub-caption goes through its setter, which forces taLeft even though taRight was
  // stored.
  TKelHeadLabel* overridden =
      ReadLabel(owner, FormWithLabel("    Alignment = taRight\n    SubCaption.Caption = 'Proxy'\n"));
  ASSERT_NE(overridden, nullptr);
  EXPECT_EQ(overridden->Alignment(), taLeft);

  // A stored AutoBounds = False keeps the stored size; otherwise each change resizes.
  TKelHeadLabel* fixed = ReadLabel(
      owner, FormWithLabel("    Width = 333\n    Height = 44\n    AutoBounds = False\n    Caption = 'Header'\n"));
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->Width(), 333);
  // Without AutoBounds = False, reading the caption resizes the label away from the stored 333.
  TKelHeadLabel* sized = ReadLabel(owner, FormWithLabel("    Width = 333\n    Height = 44\n    Caption = 'Header'\n"));
  ASSERT_NE(sized, nullptr);
  EXPECT_NE(sized->Width(), 333);
}

TEST(HeadLabelStoredFormTest, StoredGlyphKeepsTheStoredCellCount) {
  RegisterKelHeadLabel();
  TForm form(nullptr);
  form.SetName("F");
  auto* label = new TKelHeadLabel(&form);
  label->SetName("H");
  label->SetParent(&form);
  const TBitmap strip = Picture(48, 16);
  label->SetGlyph(&strip);
  ASSERT_EQ(label->NumGlyphs(), 3);
  std::string text = WriteComponent(&form);
  // The position of the count line, so it can be cut out of the text below.
  const std::size_t line = text.find("    NumGlyphs = 3\n");
  ASSERT_NE(line, std::string::npos) << text;

  TComponent owner(nullptr);
  TKelHeadLabel* stored = ReadLabel(owner, text);
  ASSERT_NE(stored, nullptr);
  // Read back with the count line present, the count is 3.
  EXPECT_EQ(stored->NumGlyphs(), 3);

  // Removes the count line, leaving the glyph data in place.
  text.replace(line, std::string("    NumGlyphs = 3\n").size(), "");
  TKelHeadLabel* uncounted = ReadLabel(owner, text);
  ASSERT_NE(uncounted, nullptr);
  EXPECT_EQ(uncounted->Glyph()->Width(), 48);
  EXPECT_EQ(uncounted->NumGlyphs(), 1);  // read straight into Glyph: nothing recounts
}

TEST(HeadLabelStoredFormTest, ReaderRefusesCountsOutsideTheirRange) {
  struct TRangeCase {
    const char* Line;
    bool Accepted;
  };
  // ColorSteps is accepted from 1 to 255. NumGlyphs must be at least 1, and 70000 is still
  // accepted.
  for (const TRangeCase c : {TRangeCase{"Gradient.ColorSteps = 0", false},
                             {"Gradient.ColorSteps = 256", false},
                             {"Gradient.ColorSteps = 1", true},
                             {"Gradient.ColorSteps = 255", true},
                             {"NumGlyphs = 0", false},
                             {"NumGlyphs = -1", false},
                             {"NumGlyphs = 1", true},
                             {"NumGlyphs = 70000", true}}) {
    SCOPED_TRACE(c.Line);
    TComponent owner(nullptr);
    const std::string text = FormWithLabel(std::string("    ") + c.Line + "\n");
    if (c.Accepted) {
      EXPECT_NE(ReadLabel(owner, text), nullptr);
      continue;
    }
    // A refused value must come out of ReadLabel as an EFormError; if the read succeeds, the test
    // fails.
    try {
      ReadLabel(owner, text);
      ADD_FAILURE() << "accepted";
    } catch (const EFormError& e) {
      // The fifth line of the text from FormWithLabel is the label's only property line, where the
      // refused value stands.
      EXPECT_EQ(e.Pos().Line, 5) << e.what();
      EXPECT_NE(e.Message().find("out of range"), std::string::npos) << e.what();
    }
    // After a refused read the owner holds no components, so no partly read form remains.
    EXPECT_TRUE(owner.Components().empty());
  }
}

}  // namespace
