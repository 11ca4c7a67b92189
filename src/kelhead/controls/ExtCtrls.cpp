/*
 * Implements TPanel: setters clamp and store the bevel and border settings, then realign children
 * and repaint; AlignRect shrinks the client area by the summed edge widths so children sit inside
 * the frame; painting fills the colour, draws the outer bevel, leaves the border gap, draws the
 * inner bevel, then centres the caption.
 */
#include <kelhead/controls/ExtCtrls.h>

#include <kelhead/graphics/PaintEngine.h>

#include <algorithm>

namespace kelhead {

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  FWidth = 185;
  FHeight = 41;
}

void TPanel::DescribeAccessible(TAccessibleInfo& info) const {
  TWinControl::DescribeAccessible(info);
  info.Role = TAccessibleRole::Panel;
}

int TPanel::BevelSize() const {
  // Any cut other than bvNone, bvSpace included, takes one BevelWidth; e.g. raised outer, lowered
  // inner, width 2 and border 3 give 2 + 2 + 3 = 7.
  return (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0) + FBorderWidth;
}

TRect TPanel::AlignRect() const {
  const int inset = BevelSize();
  TRect r = ClientRect();
  // Right and bottom are kept at or past left and top, so a panel narrower than twice the inset
  // yields an empty rectangle, not an inverted one.
  return {r.Left + inset, r.Top + inset, std::max(r.Left + inset, r.Right - inset),
          std::max(r.Top + inset, r.Bottom - inset)};
}

void TPanel::SetBevelOuter(TBevelCut v) {
  if (v == FBevelOuter) return;
  FBevelOuter = v;
  AlignControls();
  InvalidateWindow();
}

void TPanel::SetBevelInner(TBevelCut v) {
  if (v == FBevelInner) return;
  FBevelInner = v;
  AlignControls();
  InvalidateWindow();
}

void TPanel::SetBevelWidth(int v) {
  // Clamping comes before the comparison, so 0 becomes 1 and may then equal the current width.
  v = std::clamp(v, MinBevelWidth, MaxEdgeWidth);
  if (v == FBevelWidth) return;
  FBevelWidth = v;
  AlignControls();
  InvalidateWindow();
}

void TPanel::SetBorderWidth(int v) {
  v = std::clamp(v, 0, MaxEdgeWidth);
  if (v == FBorderWidth) return;
  FBorderWidth = v;
  AlignControls();
  InvalidateWindow();
}

namespace {

TRect Inset(const TRect& r, int by) { return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by}; }

// Lines along the top and left in one colour, bottom and right in another;
// r shrinks by the frame's width.
void Frame3D(TPaintEngine& engine, TRect& r, TColor topLeft, TColor bottomRight, int width) {
  for (int i = 0; i < width && r.Width() > 0 && r.Height() > 0; ++i) {
    engine.FillRect(Bounds(r.Left, r.Top, r.Width(), 1), topLeft);
    engine.FillRect(Bounds(r.Left, r.Top, 1, r.Height()), topLeft);
    engine.FillRect(Bounds(r.Left, r.Bottom - 1, r.Width(), 1), bottomRight);
    engine.FillRect(Bounds(r.Right - 1, r.Top, 1, r.Height()), bottomRight);
    // Corner pixels shared by both colours go to the bottom-right colour.
    engine.FillRect(Bounds(r.Left, r.Bottom - 1, 1, 1), bottomRight);
    engine.FillRect(Bounds(r.Right - 1, r.Top, 1, 1), bottomRight);
    r = Inset(r, 1);
  }
}

}  // namespace

void TPanel::PaintBackground(TPaintEngine& engine) {
  engine.FillRect(Bounds(0, 0, FWidth, FHeight), ColorToRGB(FColor));
  TRect r = Bounds(0, 0, FWidth, FHeight);
  const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvRaised)
      Frame3D(engine, r, light, dark, FBevelWidth);
    else if (cut == bvLowered)
      Frame3D(engine, r, dark, light, FBevelWidth);
    else if (cut == bvSpace)
      r = Inset(r, FBevelWidth);
  };
  bevel(FBevelOuter);
  // Nothing is drawn in the border; it only spaces the two bevels.
  r = Inset(r, FBorderWidth);
  bevel(FBevelInner);
  if (!Caption().empty()) {
    TCanvas canvas;
    canvas.SetFont(*Font());
    canvas.SetBkMode(TRANSPARENT);
    canvas.BeginPaint(&engine);
    // The caption centres on the whole client area, not the area inside the bevels.
    TRect text = ClientRect();
    canvas.DrawText(Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    canvas.EndPaint();
  }
}

}  // namespace kelhead
