// Mouse handling of the header label.
//
//   message            first             then
//   left press         base handling     FormMove: window move until release;
//                                        OnGlyphClick on the glyph, else OnClick
//   left double click  base handling     OnGlyphDblClick on the glyph, else OnDblClick
//
// Events come on the press, after any move has ended, never on the release.

#include <kelhead/headlabel/KelHeadLabel.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Mouse.h>

namespace kelhead {

bool TKelHeadLabel::IsCursorOverGlyph() const {
  if (FGlyph->Empty()) return false;
  if (FActionPoint) return IsOverGlyph(*FActionPoint);
  TPoint cursor;
  if (!GetCursorPos(cursor)) return false;
  // Without a parent window the conversion raises, as it does for any control.
  return IsOverGlyph(ScreenToClient(cursor));
}

bool TKelHeadLabel::IsOverGlyph(TPoint p) const {
  if (FGlyph->Empty()) return false;
  const int left = GlyphHitLeft();
  return left <= p.X && p.X <= left + FGlyph->Width();
}

int TKelHeadLabel::GlyphHitLeft() const {
  // Deliberately wider than the painted cell: from the cell's edge at the
  // margin, the whole strip's width (every cell, not only the one drawn), both
  // ends included, at any height.
  const TRect cell = GlyphRect();
  return UseRightToLeftLayout() ? cell.Right - FGlyph->Width() : cell.Left;
}

bool TKelHeadLabel::Raise(const TNotifyEvent& event) {
  TDeletionTracker alive(this);
  event(this);
  return alive.Alive();
}

void TKelHeadLabel::WMLButtonDown(TMessage& m) {
  TDeletionTracker alive(this);
  TCustomLabel::WMLButtonDown(m);
  if (!alive.Alive()) return;
  const TPoint at{ParamX(m.LParam), ParamY(m.LParam)};
  // A window button takes the press for itself: it acts on the release.
  if (const auto button = WindowButtonAt(at)) {
    FPressedButton = button;
    FHotButton = button;
    Repaint();
    return;
  }
  // A maximised window is not moved by a press: a drag restores it first
  // (WMMouseMove), and the press is a plain click.
  const bool maximized = FDblClickMaximize && TitleBarForm() && TitleBarForm()->WindowState() == wsMaximized;
  if (maximized && !FActionPoint) FDragFrom = at;
  // An accessibility action has no pointer to move the window with.
  if (FFormMove && !FActionPoint && !maximized) {
    ReleaseCapture();
    // Only a window-owning owner can move; anything else gets no command.
    if (auto* window = dynamic_cast<TWinControl*>(Owner())) window->Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
    if (!alive.Alive()) return;
  }
  if (IsCursorOverGlyph() && FOnGlyphClick)
    Raise(FOnGlyphClick);
  else if (FOnClick)
    Raise(FOnClick);
}

void TKelHeadLabel::WMLButtonDblClk(TMessage& m) {
  TDeletionTracker alive(this);
  TCustomLabel::WMLButtonDblClk(m);
  if (!alive.Alive()) return;
  // On a window button the second press is a press like the first.
  if (const auto button = WindowButtonAt({ParamX(m.LParam), ParamY(m.LParam)})) {
    FPressedButton = button;
    Repaint();
    return;
  }
  const bool overGlyph = IsCursorOverGlyph();
  if (overGlyph && FOnGlyphDblClick)
    Raise(FOnGlyphDblClick);
  else if (FOnDblClick)
    Raise(FOnDblClick);
  else if (FDblClickMaximize && !overGlyph)
    ClickWindowButton(wbMaximize);
}

// ---- accessibility ----

void TKelHeadLabel::DescribeAccessible(TAccessibleInfo& info) const {
  TCustomLabel::DescribeAccessible(info);
  info.Role = TAccessibleRole::Heading;
  info.Name = ResolvePrefix(Caption()).Shown;
  info.Description = GetSubCaptionText();
  info.LabelFor = nullptr;
  // The base control's actions (its menu) come after the label's own.
  std::vector<std::string> actions{AccessibleClick};
  if (FOnDblClick) actions.push_back(AccessibleDoubleClick);
  info.Actions.insert(info.Actions.begin(), actions.begin(), actions.end());
  if (!FGlyph->Empty()) {
    // Unnamed by Hint, the glyph says whose it is: "Status icon", not "Glyph".
    TAccessiblePart glyph{.Name = Hint(), .Bounds = GlyphRect()};
    if (glyph.Name.empty()) glyph.Name = info.Name.empty() ? "Icon" : info.Name + " icon";
    if (FOnGlyphClick || FOnGlyphDblClick) glyph.Role = TAccessibleRole::Button;
    if (FOnGlyphClick) glyph.Actions.push_back(AccessiblePress);
    if (FOnGlyphDblClick) glyph.Actions.push_back(AccessibleDoubleClick);
    info.Parts.push_back(std::move(glyph));
  }
  // The window buttons follow the glyph, each a push button named as a
  // window frame names it.
  const TForm* form = TitleBarForm();
  const bool maximized = form && form->WindowState() == wsMaximized;
  for (TWindowButton b : {wbMinimize, wbMaximize, wbClose}) {
    if (!(FWindowButtons & WindowButtonBit(b))) continue;
    const char* name = b == wbMinimize ? "Minimise" : b == wbClose ? "Close" : maximized ? "Restore" : "Maximise";
    info.Parts.push_back(TAccessiblePart{.Role = TAccessibleRole::Button,
                                         .Name = name,
                                         .Bounds = WindowButtonRect(b),
                                         .Actions = {std::string(AccessiblePress)}});
  }
}

TPoint TKelHeadLabel::OffGlyphPoint() const {
  TPoint at{Width() / 2, Height() / 2};
  if (IsOverGlyph(at)) {
    const int past = GlyphHitLeft() + FGlyph->Width() + 1;
    at.X = past < Width() ? past : GlyphHitLeft() - 1;
  }
  return at;
}

bool TKelHeadLabel::DoAccessibleAction(int part, const std::string& action) {
  if (!AcceptsMouse()) return false;
  if (part == -1) {
    if (action == AccessibleClick || (action == AccessibleDoubleClick && FOnDblClick)) {
      ClickAt(OffGlyphPoint(), action == AccessibleDoubleClick);
      return true;
    }
    return TCustomLabel::DoAccessibleAction(part, action);
  }
  const int buttonPart = part - (FGlyph->Empty() ? 0 : 1);
  if (buttonPart >= 0) {
    int index = 0;
    for (TWindowButton b : {wbMinimize, wbMaximize, wbClose}) {
      if (!(FWindowButtons & WindowButtonBit(b))) continue;
      if (index++ != buttonPart) continue;
      if (action != AccessiblePress) return false;
      ClickWindowButton(b);
      return true;
    }
    return false;
  }
  if (part != 0 || FGlyph->Empty()) return false;
  const TRect glyph = GlyphRect();
  const TPoint centre{(glyph.Left + glyph.Right) / 2, (glyph.Top + glyph.Bottom) / 2};
  const bool twice = action == AccessibleDoubleClick;
  if ((action == AccessiblePress && FOnGlyphClick) || (twice && FOnGlyphDblClick)) {
    ClickAt(centre, twice);
    return true;
  }
  return false;
}

void TKelHeadLabel::ClickAt(TPoint at, bool twice) {
  TDeletionTracker alive(this);
  FActionPoint = at;
  // Back to the pointer afterwards, even when a handler throws.
  struct TBackToPointer {
    TKelHeadLabel& Label;
    TDeletionTracker& Alive;
    ~TBackToPointer() {
      if (Alive.Alive()) Label.FActionPoint.reset();
    }
  } back{*this, alive};
  const std::intptr_t pos = MakePointParam(at.X, at.Y);
  // A double click comes as press, release, double click, release.
  const std::uint32_t sequence[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
  for (int i = 0; i < (twice ? 4 : 2) && alive.Alive(); ++i)
    Perform(sequence[i], sequence[i] == WM_LBUTTONUP ? 0 : MK_LBUTTON, pos);
}

}  // namespace kelhead
