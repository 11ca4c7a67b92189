// Mouse handling of the header label.
//
//   message            first             then
//   left press         base handling     FormMove: window move until release;
//                                        OnGlyphClick on the glyph, else OnClick
//   left double click  base handling     OnGlyphDblClick on the glyph, else OnDblClick
//
// Events come on the press, after any move has ended, never on the release.

#include "controls/Forms.h"
#include "KelHeadLabel.h"
#include "controls/Mouse.h"

bool TKelHeadLabel::IsCursorOverGlyph() const {
  if (FGlyph->Empty()) return false;
  TPoint cursor;
  if (!GetCursorPos(cursor)) return false;
  // Without a parent window the conversion raises, as it does for any control.
  const TPoint p = ScreenToClient(cursor);
  // Deliberately wider than the painted cell: from the cell's edge at the
  // margin, the whole strip's width (every cell, not only the one drawn), both
  // ends included, at any height.
  const TRect cell = GlyphRect();
  const int strip = FGlyph->Width();
  const int left = UseRightToLeftLayout() ? cell.Right - strip : cell.Left;
  return left <= p.X && p.X <= left + strip;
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
  if (FFormMove) {
    ReleaseCapture();
    // Only a window-owning owner can move; anything else gets no command.
    if (auto* window = dynamic_cast<TWinControl*>(Owner())) window->Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
    if (!alive.Alive()) return;
  }
  if (IsCursorOverGlyph() && FOnGlyphClick) Raise(FOnGlyphClick);
  else if (FOnClick) Raise(FOnClick);
}

void TKelHeadLabel::WMLButtonDblClk(TMessage& m) {
  TDeletionTracker alive(this);
  TCustomLabel::WMLButtonDblClk(m);
  if (!alive.Alive()) return;
  if (IsCursorOverGlyph() && FOnGlyphDblClick) Raise(FOnGlyphDblClick);
  else if (FOnDblClick) Raise(FOnDblClick);
}
