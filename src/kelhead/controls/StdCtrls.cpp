/*
 * Implements the windowless text label and the single-line edit box. The label measures its
 * caption on a shared screen canvas to size itself, paints it with the alignment mirrored for
 * right-to-left, and moves focus to FocusControl when a dialog character matches its accelerator.
 * For accessibility it names itself from the caption and points to FocusControl or, lacking one,
 * the nearest focusable field on its row. The edit box keeps no text of its own: Text, SelText and
 * SetText all go through the native edit box.
 */
#include <kelhead/controls/StdCtrls.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/core/UnicodeText.h>
#include <kelhead/core/Utf8.h>

namespace kelhead {

namespace {

// Measures without a window, as the label's own sizing does.
TCanvas& ScreenCanvas() {
  // One canvas, created on first use, is shared by every label's measuring.
  static TCanvas canvas;
  return canvas;
}

// The character after the first single "&", or 0.
char32_t AccelChar(std::string_view caption) {
  // The loop stops one short of the end because a trailing "&" has no character to mark. For "A&&B
  // &Quit" the "&&" pair is skipped as a literal ampersand and 'Q' is returned; for "A&&B" the
  // result is 0.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return FirstCodePoint(caption.substr(i + 1));
  }
  return 0;
}

}  // namespace

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  FWidth = 65;
  FHeight = 17;
  SetOpaque(!DefaultTransparent);
}

// An empty caption is measured as one space.
std::string TCustomLabel::LabelText() const { return Caption().empty() ? std::string(" ") : Caption(); }

void TCustomLabel::AdjustBounds() {
  // While a stored form is read, its stored bounds are kept as they are.
  if (IsLoading() || !FAutoSize) return;
  Canvas()->SetFont(*Font());
  // The windowing system and its fonts must be started before the screen canvas can measure.
  EnsureWindowSystem();
  TCanvas& screen = ScreenCanvas();
  screen.SetFont(*Font());
  // DT_CALCRECT grows this zero rectangle to the text's extent. Only the width and height are
  // applied; Left and Top stay.
  TRect r{0, 0, 0, 0};
  unsigned format = DT_CALCRECT | DT_SINGLELINE;
  if (!FShowAccelChar) format |= DT_NOPREFIX;
  screen.DrawText(LabelText(), r, format);
  SetBounds(Left(), Top(), r.Width(), r.Height());
}

void TCustomLabel::Paint() {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  if (Opaque()) {
    c.SetBrushColor(Color());
    c.FillRect(ClientRect());
  }
  // Whether or not the background was filled, the text draws no background of its own.
  c.SetBkMode(TRANSPARENT);
  TRect r = ClientRect();
  unsigned format = DT_SINGLELINE;
  // In bdRightToLeft a left-justified caption starts at the right, and the other way round.
  TAlignment alignment = FLabelAlignment;
  // For example, taLeftJustify under right-to-left alignment becomes taRightJustify and gets
  // DT_RIGHT; centred text stays centred.
  if (UseRightToLeftAlignment() && alignment != taCenterJustify)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  if (alignment == taCenterJustify) format |= DT_CENTER;
  if (alignment == taRightJustify) format |= DT_RIGHT;
  if (UseRightToLeftReading()) format |= DT_RTLREADING;
  if (!FShowAccelChar) format |= DT_NOPREFIX;
  c.DrawText(Caption(), r, format);
}

void TCustomLabel::DescribeAccessible(TAccessibleInfo& info) const {
  TGraphicControl::DescribeAccessible(info);
  info.Role = TAccessibleRole::Label;
  // With accelerators shown, the name set by the base class is kept.
  if (!FShowAccelChar) info.Name = Caption();
  info.LabelFor = FFocusControl ? FFocusControl : FieldBeside();
}

TWinControl* TCustomLabel::FieldBeside() const {
  if (!Parent()) return nullptr;
  const TRect me = BoundsRect();
  const bool mirrored = UseRightToLeftLayout();
  // Distance from the label's trailing edge to a control's leading edge, or
  // -1 when the control is not on the label's row after it.
  auto distance = [&](const TControl& c) {
    const TRect r = c.BoundsRect();
    // The rows must overlap. A label spanning 10 to 27 does not share a row with a control whose
    // Top is 27.
    if (r.Top >= me.Bottom || r.Bottom <= me.Top) return -1;
    // With the label's Right at 80 and a control's Left at 88, the gap is 8. Overlapping controls
    // give a negative gap and are rejected.
    const int gap = mirrored ? me.Left - r.Right : r.Left - me.Right;
    return gap >= 0 ? gap : -1;
  };
  const TControl* nearest = nullptr;
  int best = -1;
  for (const TControl* c : Parent()->Controls()) {
    if (c == this || !c->Visible()) continue;
    const int d = distance(*c);
    // The strict comparison means the earlier control in Controls() wins a tie.
    if (d >= 0 && (best < 0 || d < best)) {
      nearest = c;
      best = d;
    }
  }
  // The nearest control is chosen first and only then checked. If it is windowless or not a tab
  // stop, the result is nullptr even when a farther field would qualify.
  if (!nearest || !nearest->IsWindowed()) return nullptr;
  // IsWindowed() has just confirmed the type, so the static_cast holds.
  auto* field = const_cast<TWinControl*>(static_cast<const TWinControl*>(nearest));
  return field->TabStop() ? field : nullptr;
}

void TCustomLabel::SetAutoSize(bool on) {
  if (on == FAutoSize) return;
  FAutoSize = on;
  AdjustBounds();
}

void TCustomLabel::SetShowAccelChar(bool on) {
  if (on == FShowAccelChar) return;
  FShowAccelChar = on;
  Invalidate();
  // Showing or hiding accelerators changes how "&" is measured, so the bounds are adjusted again.
  AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* c) {
  FFocusControl = c;
  // FreeNotification makes Notification clear FFocusControl when the target is freed.
  FreeNotification(c);
}

void TCustomLabel::SetTransparent(bool on) {
  SetOpaque(!on);
  Invalidate();
}

void TCustomLabel::SetLabelAlignment(TAlignment a) {
  if (a == FLabelAlignment) return;
  FLabelAlignment = a;
  Invalidate();
}

void TCustomLabel::Notification(TComponent* component) {
  TGraphicControl::Notification(component);
  if (component == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::CMFontChanged(TMessage& m) {
  TGraphicControl::CMFontChanged(m);
  AdjustBounds();
}

void TCustomLabel::CMTextChanged(TMessage& m) {
  TGraphicControl::CMTextChanged(m);
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& m) {
  if (!FFocusControl || !Enabled() || !FShowAccelChar) return;
  const char32_t accel = AccelChar(Caption());
  const auto typed = static_cast<char32_t>(m.WParam);
  // Both sides are case-folded, so typing 'n' matches the caption "&Name".
  if (!accel || FoldCase(accel) != FoldCase(typed)) return;
  if (!FFocusControl->CanFocus()) return;
  FFocusControl->SetFocusFromKeyboard();
  // A Result of 1 marks the character as handled.
  m.Result = 1;
}

// ---- TEdit ----

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  FWidth = 121;
  FHeight = 21;
  FColor = DefaultColor;
  // The tab stop goes through SetTabStop rather than being written to a field.
  SetTabStop(DefaultTabStop);
}

std::unique_ptr<TNativeWindow> TEdit::CreateHandle() {
  return WindowSystem().CreateWindow(*this, Parent() ? &Parent()->Handle() : nullptr, TNativeWindowKind::EditBox);
}

TNativeEditBox* TEdit::EditBox() const {
  // The window is not created here: before one exists the result is nullptr, so Text() and
  // SelText() return empty.
  return HandleAllocated() ? const_cast<TEdit*>(this)->Handle().EditBox() : nullptr;
}

void TEdit::ApplyBiDiModeToHandle() {
  // Placed by the mode, not by the direction of whatever text was typed.
  if (TNativeEditBox* box = EditBox()) box->SetReadingOrder(UseRightToLeftReading(), UseRightToLeftAlignment());
}

void TEdit::DescribeAccessible(TAccessibleInfo& info) const {
  TWinControl::DescribeAccessible(info);
  info.Role = TAccessibleRole::EditBox;
}

std::string TEdit::Text() const {
  TNativeEditBox* box = EditBox();
  return box ? box->Text() : std::string();
}

std::string TEdit::SelText() const {
  TNativeEditBox* box = EditBox();
  return box ? box->SelectedText() : std::string();
}

void TEdit::SetText(const std::string& text) {
  // Handle() is called first so that text set before the window exists is not dropped.
  Handle();
  if (TNativeEditBox* box = EditBox()) box->SetText(text);
}

}  // namespace kelhead
