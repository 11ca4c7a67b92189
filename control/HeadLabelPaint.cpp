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
// image, with the caption read from the right:
//
//   +--------------------------------------------------------------+
//   |Margin  Sub-caption        ...Caption  Spacing [glyph] Margin |
//   +--------------------------------------------------------------+

#include "CaptionFit.h"
#include "GradientColors.h"
#include "KelHeadLabel.h"

namespace {
// Texts are drawn up to their terminating zero, as the drawing call takes them.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }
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
  if (style == gsLeft || style == gsTop)
    BuildGradientColors(FGradient->StartColor(), FGradient->EndColor(), FGradient->ColorSteps());
  else
    BuildGradientColors(FGradient->EndColor(), FGradient->StartColor(), FGradient->ColorSteps());
  const bool vertical = style == gsLeft || style == gsRight;
  const int extent = vertical ? Width() : Height();
  for (int i = 0; i < steps; ++i) {
    const int from = MulDiv(i, extent, steps), to = MulDiv(i + 1, extent, steps);
    canvas.SetBrushColor(FColors[std::size_t(i)]);
    if (vertical) canvas.FillRect({from, 0, to, Height()});
    else canvas.FillRect({0, from, Width(), to});
  }
}

void TKelHeadLabel::PaintBackground(TCanvas& canvas) {
  if (FGradient->Style() != gsNone) {
    PaintGradient();
    return;
  }
  canvas.SetBrushColor(FGradient->StartColor());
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
  // Only the leftmost cell is drawn; the picture itself is not copied.
  const TRect target = GlyphRect();
  canvas.StretchDraw(target, *FGlyph, GlyphCell(), true);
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
  return canvas.TextWidth(GetSubCaptionText()) + FSubCaption->Margin() + canvas.TextWidth("... ");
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
  if (UseRightToLeftLayout()) r.Right = Width() - x;
  else r.Left = x;
  TTextAlignmt alignment = FAlignment;
  if (UseRightToLeftAlignment() && alignment != taCenter) alignment = alignment == taLeft ? taRight : taLeft;
  unsigned format = DT_SINGLELINE | DT_VCENTER;
  if (alignment == taCenter) format |= DT_CENTER;
  else if (alignment == taRight) format |= DT_RIGHT;
  if (UseRightToLeftReading()) format |= DT_RTLREADING;
  const std::string fitted = FitCaption(x);
  canvas.DrawText(UpToZero(fitted), r, format);
}

void TKelHeadLabel::PaintSubCaption(TCanvas& canvas) {
  if (FSubCaption->Caption().empty()) return;
  ApplySubCaptionFont(canvas);
  TRect r = ClientRect();
  unsigned format = DT_SINGLELINE | DT_VCENTER;
  if (UseRightToLeftLayout()) {
    r.Left = FSubCaption->Margin();
  } else {
    r.Right = Width() - FSubCaption->Margin();
    format |= DT_RIGHT;
  }
  if (UseRightToLeftReading()) format |= DT_RTLREADING;
  const std::string text = GetSubCaptionText();
  if (canvas.TextWidth(text) + 8 < Width()) canvas.DrawText(UpToZero(text), r, format);
}
