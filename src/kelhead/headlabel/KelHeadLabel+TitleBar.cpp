// The header label as a whole window's title bar: window buttons, maximise
// on double click, restore by dragging, the window menu and the inactive
// look. Each is switched on by its own property; with all of them off the
// label paints and reacts exactly as a plain header label.
//
//   +--------------------------------------------------------------------+
//   | [glyph] Caption...          Sub-caption  Margin [ _ ][ [] ][ X ]   |
//   +--------------------------------------------------------------------+
//
// Mirrored, the buttons stand at the left end, close outermost.

#include <kelhead/headlabel/KelHeadLabel.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/Mouse.h>
#include <kelhead/graphics/Contrast.h>

#include <algorithm>
#include <cstdlib>

namespace kelhead {

namespace {

constexpr TWindowButton ButtonOrder[] = {wbMinimize, wbMaximize, wbClose};
// The close button's hover colour, as desktops mark a destructive button.
constexpr TColor CloseHotColor = 0x1C2BC4;
constexpr TColor ClosePressedColor = 0x1A2494;
// Size of a button's symbol, in logical pixels.
constexpr int SymbolSize = 10;

std::uint8_t Channel(TColor c, int shift) { return std::uint8_t((ColorToRGB(c) >> shift) & 0xFF); }

// a moved towards b by weight (0..256).
TColor Mix(TColor a, TColor b, int weight) {
  TColor mixed = 0;
  for (int shift : {0, 8, 16}) {
    const int from = Channel(a, shift), to = Channel(b, shift);
    mixed |= TColor(from + (to - from) * weight / 256) << shift;
  }
  return mixed;
}

}  // namespace

// ---- properties ----

void TKelHeadLabel::SetWindowButtons(TWindowButtons buttons) {
  buttons &= WindowButtonBit(wbMinimize) | WindowButtonBit(wbMaximize) | WindowButtonBit(wbClose);
  if (buttons == FWindowButtons) return;
  FWindowButtons = buttons;
  FHotButton.reset();
  FPressedButton.reset();
  Repaint();
  Resize();
  NotifyAccessible(TAccessibleChange::Name);
}

void TKelHeadLabel::SetDblClickMaximize(bool on) { FDblClickMaximize = on; }

void TKelHeadLabel::SetWindowMenu(bool on) { FWindowMenu = on; }

void TKelHeadLabel::SetDimInactive(bool on) {
  if (on == FDimInactive) return;
  FDimInactive = on;
  Repaint();
}

// ---- the window it acts on ----

TForm* TKelHeadLabel::TitleBarForm() const {
  auto* form = dynamic_cast<TForm*>(Owner());
  return form && !form->Parent() ? form : nullptr;
}

bool TKelHeadLabel::DrawnInactive() const {
  if (!FDimInactive) return false;
  const TForm* form = TitleBarForm();
  return form && form->Showing() && !form->Active();
}

TColor TKelHeadLabel::ShownColor(TColor c) const { return DrawnInactive() ? Mix(c, clBtnFace, 128) : c; }

void TKelHeadLabel::ClickWindowButton(TWindowButton button) {
  TForm* form = TitleBarForm();
  if (!form) return;
  switch (button) {
    case wbMinimize:
      form->SetWindowState(wsMinimized);
      break;
    case wbMaximize:
      form->SetWindowState(form->WindowState() == wsMaximized ? wsNormal : wsMaximized);
      break;
    case wbClose:
      // As Alt+F4 and the window manager's close do: the form decides.
      form->Perform(WM_CLOSE);
      break;
  }
}

void TKelHeadLabel::RestoreUnderPointer() {
  TForm* form = TitleBarForm();
  TPoint pointer;
  if (!form || form->WindowState() != wsMaximized || !GetCursorPos(pointer)) return;
  // The grabbed point of the bar keeps its place under the pointer: the same
  // fraction of the width across, the same distance from the top.
  const TPoint grabbed = form->ScreenToClient(pointer);
  const TRect restored = form->RestoredBounds();
  const int width = restored.Width(), height = restored.Height();
  const int across = form->Width() > 0 ? MulDiv(std::clamp(grabbed.X, 0, form->Width()), width, form->Width()) : 0;
  form->SetWindowState(wsNormal);
  form->SetBounds(pointer.X - across, pointer.Y - grabbed.Y, width, height);
}

// ---- buttons: layout ----

int TKelHeadLabel::WindowButtonsWidth() const {
  int count = 0;
  for (TWindowButton b : ButtonOrder)
    if (FWindowButtons & WindowButtonBit(b)) ++count;
  return count * WindowButtonWidth;
}

TRect TKelHeadLabel::WindowButtonRect(TWindowButton button) const {
  if (!(FWindowButtons & WindowButtonBit(button))) return {};
  // Counted from the trailing edge: close outermost, then maximise, minimise.
  int fromEnd = 0;
  for (int i = int(std::size(ButtonOrder)) - 1; i >= 0 && ButtonOrder[i] != button; --i)
    if (FWindowButtons & WindowButtonBit(ButtonOrder[i])) ++fromEnd;
  const int offset = (fromEnd + 1) * WindowButtonWidth;
  const int left = UseRightToLeftLayout() ? offset - WindowButtonWidth : Width() - offset;
  return {left, 0, left + WindowButtonWidth, Height()};
}

std::optional<TWindowButton> TKelHeadLabel::WindowButtonAt(TPoint p) const {
  for (TWindowButton b : ButtonOrder)
    if (WindowButtonRect(b).Contains(p)) return b;
  return std::nullopt;
}

// ---- buttons: painting ----

void TKelHeadLabel::PaintWindowButtons(TCanvas& canvas) {
  const bool maximized = TitleBarForm() && TitleBarForm()->WindowState() == wsMaximized;
  for (TWindowButton button : ButtonOrder) {
    TRect r = WindowButtonRect(button);
    if (r.IsEmpty()) continue;
    // Inside the bound lines, which stay drawn.
    if (FBoundLines & BoundLineBit(blTop)) ++r.Top;
    if (FBoundLines & BoundLineBit(blBottom)) --r.Bottom;
    if (UseRightToLeftLayout() && (FBoundLines & BoundLineBit(blLeft)) && r.Left == 0) ++r.Left;
    if (!UseRightToLeftLayout() && (FBoundLines & BoundLineBit(blRight)) && r.Right == Width()) --r.Right;

    // The symbol is drawn in the sub-caption's colour, which the author
    // chose for this end of the bar, kept readable as text is.
    const std::vector<TColor> behind = ColorsBehind(r);
    const TColor under = behind.empty() ? ShownColor(FGradient->StartColor()) : behind[behind.size() / 2];
    TColor symbol = ReadableTextColor(FSubCaption->Color(), behind);

    const bool hot = FHotButton == button;
    const bool pressed = FPressedButton == button && hot;
    if (hot || pressed) {
      TColor fill;
      if (button == wbClose) {
        fill = pressed ? ClosePressedColor : CloseHotColor;
        symbol = clWhite;
      } else {
        fill = Mix(under, symbol, pressed ? 80 : 40);
      }
      canvas.SetBrushColor(fill);
      canvas.FillRect(r);
    }

    canvas.SetPenColor(symbol);
    const int left = r.Left + (r.Width() - SymbolSize) / 2, top = r.Top + (r.Height() - SymbolSize) / 2;
    const int right = left + SymbolSize - 1, bottom = top + SymbolSize - 1;
    auto line = [&canvas](int x1, int y1, int x2, int y2) {
      canvas.MoveTo(x1, y1);
      canvas.LineTo(x2, y2);
    };
    // A closed outline: LineTo leaves out each end point, the next line draws it.
    auto box = [&line](int l, int t, int rt, int b) {
      line(l, t, rt, t);
      line(rt, t, rt, b);
      line(rt, b, l, b);
      line(l, b, l, t);
    };
    switch (button) {
      case wbMinimize:
        line(left, bottom - 2, right + 1, bottom - 2);
        break;
      case wbMaximize:
        if (maximized) {
          // Restore: a window in front of another.
          box(left, top + 3, right - 3, bottom);
          line(left + 3, top + 3, left + 3, top);
          line(left + 3, top, right, top);
          line(right, top, right, bottom - 3);
          line(right, bottom - 3, right - 2, bottom - 3);
        } else {
          box(left, top, right, bottom);
          line(left, top + 1, right, top + 1);
        }
        break;
      case wbClose:
        line(left, top, right + 1, bottom + 1);
        line(right, top, left - 1, bottom + 1);
        break;
    }
  }
}

// ---- buttons and the window menu: mouse and keyboard ----

void TKelHeadLabel::SetHotButton(std::optional<TWindowButton> hot) {
  if (hot == FHotButton) return;
  FHotButton = hot;
  Repaint();
}

void TKelHeadLabel::WMMouseMove(TMessage& m) {
  TDeletionTracker alive(this);
  TCustomLabel::WMMouseMove(m);
  if (!alive.Alive()) return;
  const TPoint at{ParamX(m.LParam), ParamY(m.LParam)};
  if (FWindowButtons) SetHotButton(WindowButtonAt(at));
  // A drag of a maximised window's bar, past the usual few pixels, restores
  // the window under the pointer and moves it from there.
  constexpr int DragThreshold = 4;
  if (FDragFrom && (m.WParam & MK_LBUTTON) &&
      (std::abs(at.X - FDragFrom->X) >= DragThreshold || std::abs(at.Y - FDragFrom->Y) >= DragThreshold)) {
    FDragFrom.reset();
    RestoreUnderPointer();
    if (FFormMove) {
      ReleaseCapture();
      if (TForm* form = TitleBarForm()) form->Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
    }
  }
}

void TKelHeadLabel::WMLButtonUp(TMessage& m) {
  TDeletionTracker alive(this);
  TCustomLabel::WMLButtonUp(m);
  FDragFrom.reset();
  if (!alive.Alive() || !FPressedButton) return;
  const TWindowButton pressed = *FPressedButton;
  FPressedButton.reset();
  Repaint();
  // Only a release inside the pressed button acts: leaving it cancels.
  if (WindowButtonAt({ParamX(m.LParam), ParamY(m.LParam)}) == pressed) ClickWindowButton(pressed);
}

void TKelHeadLabel::WMRButtonUp(TMessage& m) {
  if (FWindowMenu && !PopupMenu() && TitleBarForm()) {
    ShowWindowMenu({ParamX(m.LParam), ParamY(m.LParam)}, TMenuCause::Pointer);
    return;
  }
  TCustomLabel::WMRButtonUp(m);
}

void TKelHeadLabel::CMDialogChar(TMessage& m) {
  if (FWindowMenu && m.WParam == ' ' && m.LParam && TitleBarForm() && Visible()) {
    // Under the bar's leading corner, as a window frame's menu opens.
    ShowWindowMenu({UseRightToLeftLayout() ? Width() : 0, Height()}, TMenuCause::Keyboard);
    m.Result = 1;
    return;
  }
  TCustomLabel::CMDialogChar(m);
}

void TKelHeadLabel::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CM_MOUSELEAVE:
      SetHotButton(std::nullopt);
      break;
    case CM_ACTIVECHANGED:
      if (FDimInactive) Repaint();
      break;
    case CM_WINDOWSTATECHANGED:
      // The pointer is elsewhere once the window changed under it.
      FHotButton.reset();
      FPressedButton.reset();
      if (FWindowButtons) Repaint();
      // The maximise button is called Restore now, or Maximise again.
      NotifyAccessible(TAccessibleChange::Name);
      break;
    default:
      break;
  }
  TCustomLabel::WndProc(m);
}

void TKelHeadLabel::ShowWindowMenu(TPoint at, TMenuCause cause) {
  TForm* form = TitleBarForm();
  if (!form) return;
  if (!FWindowMenuPopup) {
    FWindowMenuPopup = std::make_unique<TPopupMenu>(nullptr);
    const std::pair<const char*, TWindowState> entries[] = {
        {"&Restore", wsNormal}, {"Mi&nimise", wsMinimized}, {"Ma&ximise", wsMaximized}};
    for (const auto& [caption, state] : entries) {
      auto* item = new TMenuItem(nullptr);
      item->SetCaption(caption);
      item->SetOnClick([this, state = state](TObject*) {
        if (TForm* f = TitleBarForm()) f->SetWindowState(state);
      });
      FWindowMenuPopup->Items()->Add(item);
    }
    auto* close = new TMenuItem(nullptr);
    close->SetCaption("&Close");
    close->SetOnClick([this](TObject*) { ClickWindowButton(wbClose); });
    FWindowMenuPopup->Items()->Add(close);
  }
  // What cannot be done now is shown, disabled.
  const TWindowState state = form->WindowState();
  const auto& items = FWindowMenuPopup->Items()->Items();
  items[0]->SetEnabled(state != wsNormal);
  items[1]->SetEnabled(state != wsMinimized);
  items[2]->SetEnabled(state != wsMaximized);
  const TPoint screen = ClientToScreen(at);
  FWindowMenuPopup->Popup(screen.X, screen.Y, cause);
}

}  // namespace kelhead
