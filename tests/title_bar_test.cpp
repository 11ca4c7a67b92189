// The header label as a whole window's title bar: where the window buttons
// stand, what each does and when, maximising by double click, the buttons
// to screen readers, and their pixels and the inactive look in each scheme,
// direction and scale. (Real pointers and window managers: tests/e2e.)

#include <kelhead/controls/Forms.h>
#include <kelhead/core/Messages.h>
#include <kelhead/graphics/ColorScheme.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/DesktopColors.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// The bar is 300 by 24 logical pixels; every expected button edge below is worked out from kWidth,
// and every button is expected to be kHeight high.
constexpr int kWidth = 300;
constexpr int kHeight = 24;
// Mask with all three button bits set, the same kind of value the stored form writes as a set of
// button names.
constexpr TWindowButtons kAll = WindowButtonBit(wbMinimize) | WindowButtonBit(wbMaximize) | WindowButtonBit(wbClose);

// A borderless top-level form whose title bar is the label across its top.
struct TTitleBar {
  // The form is built before the constructor body runs, so the bar can take it as owner and
  // parent; Bar is never deleted in this struct.
  TForm Form{nullptr};
  TKelHeadLabel* Bar;
  // Counts how often the form's OnClose ran, which is how a close is observed while the window
  // stays open.
  int Closes = 0;
  // AutoBounds is switched off before SetBounds so the bar keeps exactly 300 by 24 instead of
  // sizing itself to the caption and buttons.
  explicit TTitleBar(TWindowButtons buttons, bool rightToLeft = false) {
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, kWidth, 100);
    Bar = new TKelHeadLabel(&Form);
    Bar->SetParent(&Form);
    Bar->SetAutoBounds(false);
    Bar->SetBounds(0, 0, kWidth, kHeight);
    Bar->SetCaption("Title");
    Bar->SubCaption()->SetCaption("Sub");
    Bar->SetFormMove(true);
    Bar->SetWindowButtons(buttons);
    if (rightToLeft) Bar->SetBiDiMode(bdRightToLeft);
    // Counted, and kept open: the form decides as it would on Alt+F4.
    Form.OnClose = [this](TForm*, TCloseAction& action) {
      ++Closes;
      action = caNone;
    };
  }
  // Press, MoveTo and Release send mouse messages straight to the bar through Perform, at points
  // in the bar's own coordinates; MoveTo passes MK_LBUTTON only when held is true, so the same
  // call stands for a drag or a plain hover.
  void Press(TPoint p) { Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(p.X, p.Y)); }
  void MoveTo(TPoint p, bool held) { Bar->Perform(WM_MOUSEMOVE, held ? MK_LBUTTON : 0, MakePointParam(p.X, p.Y)); }
  void Release(TPoint p) { Bar->Perform(WM_LBUTTONUP, 0, MakePointParam(p.X, p.Y)); }
  // The order is the one a window system sends: down, up, then a double-click message in place of
  // the second down, then up.
  void DoubleClick(TPoint p) {
    Press(p);
    Release(p);
    Bar->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakePointParam(p.X, p.Y));
    Release(p);
  }
  // Integer midpoint of the button's rectangle, so a press lands well inside it whatever the
  // button width.
  TPoint Centre(TWindowButton b) const {
    const TRect r = Bar->WindowButtonRect(b);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

// Left to right, close is rightmost and the others pack toward it with no gaps: minimise and close
// alone give minimise at kWidth - 2w. Mirrored, the order reverses from the left edge, so close
// sits at 0 and a lone maximise also takes 0.
TEST(TitleBarTest, ButtonsStandAtTheTrailingEndCloseOutermost) {
  const int w = TKelHeadLabel::WindowButtonWidth;
  struct TCase {
    TWindowButtons buttons;
    bool rightToLeft;
    int minimize, maximize, close;  // left edges, -1 when not shown
  } cases[] = {
      {0, false, -1, -1, -1},
      {WindowButtonBit(wbClose), false, -1, -1, kWidth - w},
      {kAll, false, kWidth - 3 * w, kWidth - 2 * w, kWidth - w},
      {WindowButtonBit(wbMinimize) | WindowButtonBit(wbClose), false, kWidth - 2 * w, -1, kWidth - w},
      {kAll, true, 2 * w, w, 0},
      {WindowButtonBit(wbMaximize), true, -1, 0, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "buttons " << int(c.buttons) << (c.rightToLeft ? " mirrored" : ""));
    TTitleBar bar(c.buttons, c.rightToLeft);
    // Indexed by the button value, so this lines up only while wbMinimize, wbMaximize and wbClose
    // are 0, 1 and 2.
    const int expected[] = {c.minimize, c.maximize, c.close};
    for (TWindowButton b : {wbMinimize, wbMaximize, wbClose}) {
      const TRect r = bar.Bar->WindowButtonRect(b);
      if (expected[b] < 0) {
        EXPECT_TRUE(r.IsEmpty()) << int(b);
        continue;
      }
      EXPECT_EQ(r.Left, expected[b]) << int(b);
      EXPECT_EQ(r.Width(), w);
      EXPECT_EQ(r.Height(), kHeight);
      // Right and Bottom are exclusive, so the last pixel inside is Right - 1, Bottom - 1; both
      // corners must hit the same button.
      EXPECT_EQ(bar.Bar->WindowButtonAt({r.Left, r.Top}), b);
      EXPECT_EQ(bar.Bar->WindowButtonAt({r.Right - 1, r.Bottom - 1}), b);
    }
  }
}

// With alignment off and self-sizing on, the two bars differ only in their buttons, so the width
// gap must be exactly three button widths.
TEST(TitleBarTest, SelfSizingMakesRoomForTheButtons) {
  TTitleBar plain(0), buttons(kAll);
  for (TTitleBar* bar : {&plain, &buttons}) {
    bar->Bar->SetAlign(alNone);
    bar->Bar->SetAutoBounds(true);
  }
  EXPECT_EQ(buttons.Bar->Width(), plain.Bar->Width() + 3 * TKelHeadLabel::WindowButtonWidth);
}

// A press only arms a button; the window changes only when the release falls inside the same
// button. Maximise toggles, so it is tried from both states. The label's OnClick must never fire
// for a button press.
TEST(TitleBarTest, AButtonActsOnAReleaseInsideIt) {
  struct TCase {
    TWindowButton button;
    bool releasedInside;
    TWindowState before, after;
    int closes;
  } cases[] = {
      {wbMinimize, true, wsNormal, wsMinimized, 0}, {wbMaximize, true, wsNormal, wsMaximized, 0},
      {wbMaximize, true, wsMaximized, wsNormal, 0}, {wbClose, true, wsNormal, wsNormal, 1},
      {wbMinimize, false, wsNormal, wsNormal, 0},   {wbMaximize, false, wsNormal, wsNormal, 0},
      {wbClose, false, wsNormal, wsNormal, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << int(c.button) << (c.releasedInside ? " released inside" : ""));
    TTitleBar bar(kAll);
    bar.Form.SetWindowState(c.before);
    std::vector<std::string> clicks;
    bar.Bar->SetOnClick({"click", [&](TObject*) { clicks.push_back("OnClick"); }});
    const TPoint at = bar.Centre(c.button);
    bar.Press(at);
    // Nothing happens on the press: not the button, not the label's click.
    EXPECT_EQ(bar.Form.WindowState(), c.before);
    EXPECT_EQ(bar.Closes, 0);
    const TPoint away{10, 10};
    // The held move comes first so the bar sees the pointer leave the button before the release
    // arrives.
    if (!c.releasedInside) bar.MoveTo(away, true);
    bar.Release(c.releasedInside ? at : away);
    EXPECT_EQ(bar.Form.WindowState(), c.after);
    EXPECT_EQ(bar.Closes, c.closes);
    EXPECT_TRUE(clicks.empty());
  }
}

// Once its form is parented into another control, the bar's form is not top-level, so a full press
// and release on maximise leaves the state unchanged.
TEST(TitleBarTest, ButtonsActOnlyOnTheirOwnTopLevelForm) {
  // Owned by a form that sits inside another control, the bar has no window to act on.
  TForm host(nullptr);
  TTitleBar bar(kAll);
  bar.Form.SetParent(&host);
  bar.Press(bar.Centre(wbMaximize));
  bar.Release(bar.Centre(wbMaximize));
  EXPECT_EQ(bar.Form.WindowState(), wsNormal);
  // Detached again before the locals are destroyed in reverse order, bar first, then host.
  bar.Form.SetParent(nullptr);
}

TEST(TitleBarTest, DoubleClickMaximisesOnlyWhenAskedAndUnhandled) {
  struct TCase {
    bool dblClickMaximize;
    bool handler;
    bool onButton;
    TWindowState after;
  } cases[] = {
      {false, false, false, wsNormal},
      {true, false, false, wsMaximized},
      {true, true, false, wsNormal},  // the author's OnDblClick comes first
      {true, false, true, wsNormal},  // on the close button: two presses of close, no maximise
  };
  // FormMove is switched off so the double click is tested without dragging in play. A handler
  // takes precedence over maximising, and a double click on the close button counts as two close
  // presses, which the fixture cancels.
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dblClickMaximize << c.handler << c.onButton);
    TTitleBar bar(WindowButtonBit(wbClose));
    bar.Bar->SetFormMove(false);
    bar.Bar->SetDblClickMaximize(c.dblClickMaximize);
    int handled = 0;
    if (c.handler) bar.Bar->SetOnDblClick({"dbl", [&](TObject*) { ++handled; }});
    bar.DoubleClick(c.onButton ? bar.Centre(wbClose) : TPoint{100, 10});
    EXPECT_EQ(bar.Form.WindowState(), c.after);
    EXPECT_EQ(handled, c.handler ? 1 : 0);
    // Only when the first double click maximised is a second one checked to restore.
    if (c.dblClickMaximize && !c.handler && !c.onButton) {
      bar.DoubleClick({100, 10});
      EXPECT_EQ(bar.Form.WindowState(), wsNormal) << "a second double click restores";
    }
  }
}

// Parts come in screen-reader order Minimise, Maximise, Close, each with the single press action;
// the action index is the part's position.
TEST(TitleBarTest, ScreenReadersSeeEachButtonAsAPushButton) {
  TTitleBar bar(kAll);
  TAccessibleInfo info;
  bar.Bar->DescribeAccessible(info);
  ASSERT_EQ(info.Parts.size(), 3u);
  const char* names[] = {"Minimise", "Maximise", "Close"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(info.Parts[i].Name, names[i]);
    EXPECT_EQ(info.Parts[i].Role, TAccessibleRole::Button);
    EXPECT_EQ(info.Parts[i].Actions, std::vector<std::string>{AccessiblePress});
  }
  EXPECT_TRUE(bar.Bar->DoAccessibleAction(1, AccessiblePress));
  EXPECT_EQ(bar.Form.WindowState(), wsMaximized);
  TAccessibleInfo maximised;
  bar.Bar->DescribeAccessible(maximised);
  // The maximise part is renamed once the form is maximised, so its name follows the window state.
  EXPECT_EQ(maximised.Parts[1].Name, "Restore");
  EXPECT_TRUE(bar.Bar->DoAccessibleAction(2, AccessiblePress));
  EXPECT_EQ(bar.Closes, 1);
  // With three parts, index 3 is past the end and the action reports failure.
  EXPECT_FALSE(bar.Bar->DoAccessibleAction(3, AccessiblePress));

  // With a glyph, the glyph is the first part and the buttons follow it.
  TBitmap glyph;
  glyph.SetSize(16, 16);
  bar.Bar->SetGlyph(&glyph);
  TAccessibleInfo withGlyph;
  bar.Bar->DescribeAccessible(withGlyph);
  ASSERT_EQ(withGlyph.Parts.size(), 4u);
  EXPECT_EQ(withGlyph.Parts[3].Name, "Close");
  // The glyph takes index 0, so every button shifts up one and index 1 is now minimise.
  EXPECT_TRUE(bar.Bar->DoAccessibleAction(1, AccessiblePress));
  EXPECT_EQ(bar.Form.WindowState(), wsMinimized);
}

// The four switches must be read in, written back under their own names, and a second read and
// write must give the same text.
TEST(TitleBarTest, StoredFormsKeepTheTitleBarSwitches) {
  const std::string text =
      "object Window: TForm\n"
      "  BorderStyle = bsNone\n"
      "  object Bar: TKelHeadLabel\n"
      "    Caption = 'x'\n"
      "    DblClickMaximize = True\n"
      "    DimInactive = True\n"
      "    WindowButtons = [wbMinimize, wbClose]\n"
      "    WindowMenu = True\n"
      "  end\n"
      "end\n";
  TComponent owner(nullptr);
  TComponent* form = ReadNewComponent(&owner, text, "bar.txt");
  // static_cast is used because the stored class of Bar is the header label.
  auto* bar = static_cast<TKelHeadLabel*>(form->FindComponent("Bar"));
  EXPECT_TRUE(bar->DblClickMaximize());
  EXPECT_TRUE(bar->DimInactive());
  EXPECT_TRUE(bar->WindowMenu());
  EXPECT_EQ(bar->WindowButtons(), WindowButtonBit(wbMinimize) | WindowButtonBit(wbClose));
  const std::string written = WriteComponent(form);
  for (const char* line :
       {"DblClickMaximize = True", "DimInactive = True", "WindowButtons = [wbMinimize, wbClose]", "WindowMenu = True"})
    EXPECT_NE(written.find(line), std::string::npos) << line;
  TComponent again(nullptr);
  EXPECT_EQ(WriteComponent(ReadNewComponent(&again, written, "written.txt")), written);

  // Switched off, nothing of them is stored.
  TTitleBar plain(0);
  // With every switch at its default, none of the four property names may appear in the written
  // text.
  plain.Form.SetName("Plain");
  plain.Bar->SetName("Bar");
  const std::string off = WriteComponent(&plain.Form);
  for (const char* name : {"DblClickMaximize", "DimInactive", "WindowButtons", "WindowMenu"})
    EXPECT_EQ(off.find(name), std::string::npos) << name;
}

// ---- pixels ----

int Distance(TColor a, TColor b) {
  // Largest difference over the three colour bytes, each 0 to 255; for example 0x000000 against
  // 0x102030 gives 0x30, which is 48.
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return d;
}

TColor At(const TBitmap& b, double scale, int x, int y) {
  // Samples the device pixel under the centre of logical pixel (x, y): at scale 1.5, x = 10 reads
  // device column int(15 + 0.75) = 15.
  return PixelToColor(b.Pixel(int(x * scale + scale / 2), int(y * scale + scale / 2)));
}

// How many pixels of a logical rectangle are near a colour.
int CountNear(const TBitmap& b, double scale, const TRect& r, TColor c, int within = 48) {
  // Rectangle edges are scaled and truncated, so at 1.5 a logical span of 0 to 3 covers device
  // pixels 0 to 3, four of them.
  int n = 0;
  for (int y = int(r.Top * scale); y < int(r.Bottom * scale); ++y)
    for (int x = int(r.Left * scale); x < int(r.Right * scale); ++x)
      if (Distance(PixelToColor(b.Pixel(x, y)), c) <= within) ++n;
  return n;
}

// Restores the classic colours on the way out, including when an ASSERT ends the test body early.
struct TSchemeScope {
  explicit TSchemeScope(bool dark) { SetSystemColors(dark ? DarkSystemColors() : ClassicSystemColors()); }
  ~TSchemeScope() { SetSystemColors(ClassicSystemColors()); }
};

TEST(TitleBarPixelsTest, ButtonsDrawTheirSymbolsAndStatesBesideTheSubCaption) {
  // Twelve renders in all: two schemes, two directions, three scales.
  for (bool dark : {false, true})
    for (bool rightToLeft : {false, true})
      for (double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << (dark ? "dark" : "classic") << (rightToLeft ? " mirrored" : "") << " at "
                                        << scale);
        TSchemeScope scheme(dark);
        TTitleBar bar(kAll, rightToLeft);
        // A flat silver fill, so background and symbol pixels can be counted against fixed
        // colours.
        bar.Bar->Gradient()->SetStyle(gsNone);
        bar.Bar->Gradient()->SetStartColor(clSilver);
        // The default sub-caption colour, which the dark scheme turns light.
        bar.Bar->SubCaption()->SetColor(clWindowText);
        const TBitmap idle = RenderToBitmap(&bar.Form, scale);

        // Each symbol shows in its button, readable over the bar: dark on silver.
        for (TWindowButton b : {wbMinimize, wbMaximize, wbClose}) {
          const TRect r = bar.Bar->WindowButtonRect(b);
          // At least five dark pixels count as a visible symbol, and more than half of the button
          // must still show the silver background.
          EXPECT_GT(CountNear(idle, scale, r, clBlack, 64), 4) << "symbol of " << int(b);
          EXPECT_GT(CountNear(idle, scale, r, clSilver, 8), r.Width() * r.Height() / 2) << "background of " << int(b);
        }
        // The sub-caption ends before the buttons start.
        const TRect buttons = rightToLeft ? TRect{0, 0, 3 * TKelHeadLabel::WindowButtonWidth, kHeight}
                                          : TRect{kWidth - 3 * TKelHeadLabel::WindowButtonWidth, 0, kWidth, kHeight};
        const TRect beside = rightToLeft ? TRect{buttons.Right, 0, buttons.Right + 40, kHeight}
                                         : TRect{buttons.Left - 40, 0, buttons.Left, kHeight};
        EXPECT_GT(CountNear(idle, scale, beside, clBlack, 64), 4) << "the sub-caption beside the buttons";

        // Hovering close fills it red with a white cross; hovering maximise
        // tints it; pressing tints it more. Nothing else changes.
        bar.MoveTo(bar.Centre(wbClose), false);
        const TBitmap closeHot = RenderToBitmap(&bar.Form, scale);
        const TRect close = bar.Bar->WindowButtonRect(wbClose);
        // Sampled two pixels in from the left edge and three down from the top; the hot close fill
        // must match that colour exactly.
        EXPECT_EQ(Distance(At(closeHot, scale, close.Left + 2, close.Top + 3), 0x1C2BC4), 0);
        EXPECT_GT(CountNear(closeHot, scale, close, clWhite, 16), 4);
        bar.MoveTo(bar.Centre(wbMaximize), false);
        const TBitmap maxHot = RenderToBitmap(&bar.Form, scale);
        const TRect max = bar.Bar->WindowButtonRect(wbMaximize);
        const TColor hotFill = At(maxHot, scale, max.Left + 2, max.Top + 3);
        EXPECT_GT(Distance(hotFill, clSilver), 8);
        bar.Press(bar.Centre(wbMaximize));
        const TBitmap pressed = RenderToBitmap(&bar.Form, scale);
        const TColor pressedFill = At(pressed, scale, max.Left + 2, max.Top + 3);
        // The pressed fill must lie further from silver than the hover fill did.
        EXPECT_GT(Distance(pressedFill, clSilver), Distance(hotFill, clSilver));
        // Outside the buttons the three pictures are the idle one.
        for (const TBitmap* shot : {&closeHot, &maxHot, &pressed})
          for (int x = 0; x < kWidth; x += 7) {
            // Every seventh logical column along the middle row is compared; columns over a button
            // are skipped.
            if (bar.Bar->WindowButtonAt({x, 12})) continue;
            ASSERT_EQ(At(*shot, scale, x, 12), At(idle, scale, x, 12)) << "x " << x;
          }
        // Released off the buttons, so by the rule tested above the press ends without maximising.
        bar.Release({5, 5});
      }
}

TEST(TitleBarPixelsTest, LeavingTheBarClearsTheHover) {
  TTitleBar bar(kAll);
  const TBitmap idle = RenderToBitmap(&bar.Form);
  bar.MoveTo(bar.Centre(wbClose), false);
  ASSERT_NE(RenderToBitmap(&bar.Form).Pixels(), idle.Pixels());
  // Tracking the bar and then nothing tells the form the pointer has left the bar, which must drop
  // the close button's hover.
  bar.Form.TrackPointer(bar.Bar);
  bar.Form.TrackPointer(nullptr);  // the pointer left for the form's own area
  EXPECT_EQ(RenderToBitmap(&bar.Form).Pixels(), idle.Pixels());
}

TEST(TitleBarPixelsTest, TheInactiveLookDimsTheBackgroundUntilTheWindowIsActiveAgain) {
  TTitleBar bar(0);
  bar.Bar->Gradient()->SetStyle(gsNone);
  bar.Bar->Gradient()->SetStartColor(clNavy);
  bar.Form.Show();
  // WM_ACTIVATE with 1 marks the form active and with 0 inactive; (150, 2) is a point on the bar's
  // flat navy fill.
  bar.Form.Perform(WM_ACTIVATE, 1);
  const TColor active = At(RenderToBitmap(&bar.Form), 1, 150, 2);
  EXPECT_EQ(active, clNavy);
  // Off, the look never changes.
  bar.Form.Perform(WM_ACTIVATE, 0);
  EXPECT_EQ(At(RenderToBitmap(&bar.Form), 1, 150, 2), clNavy);
  bar.Bar->SetDimInactive(true);
  const TColor dimmed = At(RenderToBitmap(&bar.Form), 1, 150, 2);
  // Dimming mixes each channel halfway toward the button face: 0x80 and 0xF0 would give 0xB8. The
  // tolerance of one allows for rounding.
  const TColor face = ColorToRGB(clBtnFace);
  // Halfway from navy to the button face, channel by channel.
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(int((dimmed >> shift) & 0xFF), (int((clNavy >> shift) & 0xFF) + int((face >> shift) & 0xFF)) / 2, 1);
  // Reactivating the window brings the undimmed fill back.
  bar.Form.Perform(WM_ACTIVATE, 1);
  EXPECT_EQ(At(RenderToBitmap(&bar.Form), 1, 150, 2), clNavy);
  bar.Form.Hide();
}

}  // namespace
