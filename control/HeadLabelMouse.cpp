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
  // Both ends count, y is not tested, and the whole strip's width is used.
  const int left = GlyphLeft(FGlyph->Width());
  return left <= p.X && p.X <= left + FGlyph->Width();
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
