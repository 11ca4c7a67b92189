// Painting of the header label, as a short sequence of steps:
//
//   +--------------------------------------------------------------+
//   | Margin [glyph] Spacing  Caption...        Sub-caption  Margin|
//   +--------------------------------------------------------------+
//
// The caption may use the width left after the sub-caption text, its margin
// and "... " are reserved, whether or not the sub-caption is drawn.
//
// A right-to-left layout (bdRightToLeft, bdRightToLeftNoAlign) is the mirror
// image, gradient included, with the caption read from the right:
//
//   +--------------------------------------------------------------+
//   |Margin  Sub-caption        ...Caption  Spacing [glyph] Margin |
//   +--------------------------------------------------------------+
//
// Text in a system colour (clWindowText, the default) that the colour scheme
// in use has made unreadable over the plain colours behind it is drawn in
// black or white instead; see DrawReadableText.

#include <kelhead/headlabel/KelHeadLabel.h>

#include <kelhead/graphics/Contrast.h>
#include <kelhead/headlabel/CaptionFit_p.h>
#include <kelhead/headlabel/GlyphSource_p.h>
#include <kelhead/headlabel/GradientColors_p.h>

#include <algorithm>
#include <vector>

namespace kelhead {

namespace {
// Texts are drawn up to their terminating zero, as the drawing call takes them.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// Where gradient band i is painted: a column (gsLeft, gsRight) or a row
// (gsTop, gsBottom). Mirrored, the columns run from the right edge, so that
// the colour next to the glyph and caption stays the one designed for them.
TRect BandRect(const TKelHeadLabel& label, int i) {
  const TGradientStyle style = label.Gradient()->Style();
  const int steps = label.Gradient()->ColorSteps();
  const int width = label.Width(), height = label.Height();
  const bool vertical = style == gsLeft || style == gsRight;
  const int extent = vertical ? width : height;
  const int from = MulDiv(i, extent, steps), to = MulDiv(i + 1, extent, steps);
  if (!vertical) return {0, from, width, to};
  if (label.UseRightToLeftLayout()) return {width - to, 0, width - from, height};
  return {from, 0, to, height};
}

// The caption's alignment on screen. bdRightToLeft flips it with the layout;
// bdRightToLeftNoAlign keeps the one the author chose where it stands, except
// beside a sub-caption: that holds the caption at its leading edge (taLeft),
// which mirrored is the right, or the two would be drawn over each other.
TTextAlignmt CaptionAlignment(const TKelHeadLabel& label) {
  const TTextAlignmt alignment = label.Alignment();
  const bool flip = label.UseRightToLeftAlignment() ||
                    (label.BiDiMode() == bdRightToLeftNoAlign && !label.SubCaption()->Caption().empty());
  if (!flip || alignment == taCenter) return alignment;
  return alignment == taLeft ? taRight : taLeft;
}

// The colours this paint puts where box lies: the gradient bands (bands, as
// last built) or the flat colour it crosses, and any bound line it touches.
// The glyph is left out: a picture's colours are its own.
std::vector<TColor> BackgroundUnder(const TKelHeadLabel& label, const std::array<TColor, 255>& bands, TColor flat,
                                    const TRect& box) {
  std::vector<TColor> colors;
  const int width = label.Width(), height = label.Height();
  const TRect area{std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, width),
                   std::min(box.Bottom, height)};
  if (area.IsEmpty()) return colors;
  const TGradient& gradient = *label.Gradient();
  if (gradient.Style() == gsNone) {
    colors.push_back(flat);
  } else {
    for (int i = 0; i < gradient.ColorSteps(); ++i)
      if (BandRect(label, i).Intersects(area)) colors.push_back(bands[std::size_t(i)]);
  }
  const TBoundLines lines = label.BoundLines();
  const bool onLine = ((lines & BoundLineBit(blLeft)) && area.Left == 0) ||
                      ((lines & BoundLineBit(blTop)) && area.Top == 0) ||
                      ((lines & BoundLineBit(blRight)) && area.Right >= width) ||
                      ((lines & BoundLineBit(blBottom)) && area.Bottom >= height);
  if (onLine) colors.push_back(label.BoundColor());
  return colors;
}

// Where DrawText puts a single line of text in r: its advance width by the
// font's line height, clipped to r (empty for a text that shows nothing).
TRect DrawnTextBox(TCanvas& canvas, std::string_view text, const TRect& r, unsigned format) {
  const std::string shown = ResolvePrefix(text).Shown;
  if (shown.empty()) return {};
  TRect box = r;
  canvas.DrawText(shown, box, format | DT_CALCRECT | DT_NOPREFIX);
  // Placed by the alignment formats, as DrawText places the line, and clipped.
  const int width = box.Width(), height = box.Height();
  int x = r.Left, y = r.Top;
  if (format & DT_CENTER)
    x = r.Left + (r.Width() - width) / 2;
  else if (format & DT_RIGHT)
    x = r.Right - width;
  if (format & DT_VCENTER) y = r.Top + (r.Height() - height) / 2;
  return {std::max(x, r.Left), std::max(y, r.Top), std::min(x + width, r.Right), std::min(y + height, r.Bottom)};
}

// Draws text as DrawText does, in the canvas font's colour, or in the colour
// ReadableTextColor gives for it over what the label paints behind the text
// (its gradient in bands).
void DrawReadableText(const TKelHeadLabel& label, const std::array<TColor, 255>& bands, TColor flat, TCanvas& canvas,
                      std::string_view text, TRect r, unsigned format) {
  const TColor designed = canvas.Font().Color();
  // Only a system colour the scheme has moved away from its classic value can
  // need another: everything else is drawn as designed, without measuring.
  if (!DiffersFromClassic(designed)) {
    canvas.DrawText(text, r, format);
    return;
  }
  const std::vector<TColor> behind = BackgroundUnder(label, bands, flat, DrawnTextBox(canvas, text, r, format));
  canvas.Font().SetColor(ReadableTextColor(designed, behind));
  canvas.DrawText(text, r, format);
  // The canvas keeps the designed colour, as it keeps the rest of the font.
  canvas.Font().SetColor(designed);
}
}  // namespace

void TKelHeadLabel::Paint() {
  TCanvas& canvas = *Canvas();
  PaintBackground(canvas);
  PaintBoundLines(canvas);
  const int x = PaintGlyph(canvas, FMargin);
  canvas.SetBkMode(TRANSPARENT);
  canvas.SetFont(*FCaptionFont);
  PaintCaption(canvas, x);
  PaintSubCaption(canvas);
  PaintWindowButtons(canvas);
}

std::vector<TColor> TKelHeadLabel::ColorsBehind(const TRect& box) const {
  return BackgroundUnder(*this, FColors, ShownColor(FGradient->StartColor()), box);
}

void TKelHeadLabel::BuildGradientColors(TColor first, TColor second, TColorSteps steps) {
  if (steps == 0) return;
  BuildGradientTable(first, second, steps, FColors.data());
}

void TKelHeadLabel::PaintGradient() {
  TCanvas& canvas = *Canvas();
  const TGradientStyle style = FGradient->Style();
  const int steps = FGradient->ColorSteps();
  if (steps == 0) return;
  const TColor start = ShownColor(FGradient->StartColor()), end = ShownColor(FGradient->EndColor());
  if (style == gsLeft || style == gsTop)
    BuildGradientColors(start, end, FGradient->ColorSteps());
  else
    BuildGradientColors(end, start, FGradient->ColorSteps());
  for (int i = 0; i < steps; ++i) {
    canvas.SetBrushColor(FColors[std::size_t(i)]);
    canvas.FillRect(BandRect(*this, i));
  }
}

void TKelHeadLabel::PaintBackground(TCanvas& canvas) {
  if (FGradient->Style() != gsNone) {
    PaintGradient();
    return;
  }
  canvas.SetBrushColor(ShownColor(FGradient->StartColor()));
  canvas.FillRect({0, 0, Width(), Height()});
}

void TKelHeadLabel::PaintBoundLines(TCanvas& canvas) {
  canvas.SetPenColor(FBoundColor);
  const int right = Width() - 1, bottom = Height() - 1;
  // Each line leaves out its end point, so (right, bottom) is never drawn.
  if (FBoundLines & BoundLineBit(blLeft)) {
    canvas.MoveTo(0, 0);
    canvas.LineTo(0, bottom);
  }
  if (FBoundLines & BoundLineBit(blTop)) {
    canvas.MoveTo(0, 0);
    canvas.LineTo(right, 0);
  }
  if (FBoundLines & BoundLineBit(blRight)) {
    canvas.MoveTo(right, 0);
    canvas.LineTo(right, bottom);
  }
  if (FBoundLines & BoundLineBit(blBottom)) {
    canvas.MoveTo(0, bottom);
    canvas.LineTo(right, bottom);
  }
}

int TKelHeadLabel::PaintGlyph(TCanvas& canvas, int x) {
  if (FGlyph->Empty()) return x;
  // Only the leftmost cell is drawn; the picture itself is not copied. On a
  // scaled screen it may come from Glyph2x, always into Glyph's rectangle.
  const TRect target = GlyphRect();
  const TGlyphSource source = ChooseGlyphSource(*FGlyph, *FGlyph2x, GlyphCell(), canvas.DeviceScale());
  canvas.StretchDraw(target, *source.Picture, source.Cell, true, source.Sampling);
  if (FGlyphMode == gmNormal) x += target.Width() + FSpacing;
  return x;
}

TRect TKelHeadLabel::GlyphCell() const { return {0, 0, FGlyph->Width() / FNumGlyphs, FGlyph->Height()}; }

TRect TKelHeadLabel::GlyphRect() const {
  if (FGlyph->Empty()) return {};
  const TRect cell = GlyphCell();
  const int cellWidth = cell.Width(), cellHeight = cell.Height();
  int w = cellWidth, h = cellHeight;
  // The two shrink rules are deliberately lopsided: four times the width's
  // reduction comes off the height, a quarter of the height's off the width.
  if (w > Width()) {
    w = Width() - 2;
    h = h - 4 * (cellWidth - w);
  }
  if (h > Height()) {
    h = Height() - 2;
    w = w - (cellHeight - h) / 4;
  }
  return Bounds(GlyphLeft(w), (Height() - h) / 2, w, h);
}

int TKelHeadLabel::CaptionReserve(TCanvas& canvas) const {
  return canvas.TextWidth(GetSubCaptionText()) + FSubCaption->Margin() + canvas.TextWidth("... ") +
         WindowButtonsWidth();
}

std::string TKelHeadLabel::FitCaption(int left) {
  TCanvas& canvas = *Canvas();
  const int reserved = left + CaptionReserve(canvas);
  return FitCaptionText(Caption(), Width() - reserved, [&canvas](std::string_view s) { return canvas.TextWidth(s); });
}

void TKelHeadLabel::ApplySubCaptionFont(TCanvas& canvas) const {
  // The caption's typeface in the sub-caption's colour, size and style.
  canvas.Font().SetColor(FSubCaption->Color());
  canvas.Font().SetSize(FSubCaption->Size());
  canvas.Font().SetStyle(FSubCaption->Style());
}

int TKelHeadLabel::GlyphLeft(int glyphWidth) const {
  return UseRightToLeftLayout() ? Width() - FMargin - glyphWidth : FMargin;
}

void TKelHeadLabel::PaintCaption(TCanvas& canvas, int x) {
  // x is the distance from the leading edge: the left, or the right when mirrored.
  TRect r = ClientRect();
  if (UseRightToLeftLayout())
    r.Right = Width() - x;
  else
    r.Left = x;
  const TTextAlignmt alignment = CaptionAlignment(*this);
  unsigned format = DT_SINGLELINE | DT_VCENTER;
  if (alignment == taCenter)
    format |= DT_CENTER;
  else if (alignment == taRight)
    format |= DT_RIGHT;
  if (UseRightToLeftReading()) format |= DT_RTLREADING;
  const std::string fitted = FitCaption(x);
  DrawReadableText(*this, FColors, ShownColor(FGradient->StartColor()), canvas, UpToZero(fitted), r, format);
}

void TKelHeadLabel::PaintSubCaption(TCanvas& canvas) {
  if (FSubCaption->Caption().empty()) return;
  ApplySubCaptionFont(canvas);
  TRect r = ClientRect();
  unsigned format = DT_SINGLELINE | DT_VCENTER;
  // Beside the window buttons, never over them.
  const int trailing = FSubCaption->Margin() + WindowButtonsWidth();
  if (UseRightToLeftLayout()) {
    r.Left = trailing;
  } else {
    r.Right = Width() - trailing;
    format |= DT_RIGHT;
  }
  if (UseRightToLeftReading()) format |= DT_RTLREADING;
  const std::string text = GetSubCaptionText();
  if (canvas.TextWidth(text) + 8 < Width())
    DrawReadableText(*this, FColors, ShownColor(FGradient->StartColor()), canvas, UpToZero(text), r, format);
}

}  // namespace kelhead
