#include <kelhead/headlabel/KelHeadLabel.h>

#include <kelhead/controls/Dialogs.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Mouse.h>

namespace kelhead {

// ---- TGradient: every change repaints the label, none resizes it ----

void TGradient::SetColorSteps(TColorSteps steps) {
  if (steps == FColorSteps || steps == 0) return;
  FColorSteps = steps;
  FOwnerLabel->Repaint();
}

void TGradient::SetEndColor(TColor c) {
  if (c == FEndColor) return;
  FEndColor = c;
  FOwnerLabel->Repaint();
}

void TGradient::SetStartColor(TColor c) {
  if (c == FStartColor) return;
  FStartColor = c;
  FOwnerLabel->Repaint();
}

void TGradient::SetStyle(TGradientStyle s) {
  if (s == FStyle || s > gsTop) return;
  FStyle = s;
  FOwnerLabel->Repaint();
}

// ---- TSubCaption ----

void TSubCaption::SetCaption(const std::string& text) {
  if (text == FCaption) return;
  FCaption = text;
  // "..." needs a sub-caption to follow, as SetEllipsis says; left on alone it
  // would reserve room no stored form can give back.
  if (FCaption.empty()) FEllipsis = false;
  // A sub-caption forces the caption to the left.
  FOwnerLabel->SetAlignment(taLeft);
  FOwnerLabel->Resize();
  FOwnerLabel->NotifyAccessible(TAccessibleChange::Description);
}

void TSubCaption::SetColor(TColor c) {
  if (c == FColor) return;
  FColor = c;
  FOwnerLabel->Repaint();
}

void TSubCaption::SetStyle(TFontStyles s) {
  s &= 0x0F;
  if (s == FStyle) return;
  FStyle = s;
  FOwnerLabel->Repaint();
}

void TSubCaption::SetSize(std::uint8_t points) {
  if (points == FSize) return;
  FSize = points;
  FOwnerLabel->Repaint();
}

void TSubCaption::SetEllipsis(bool on) {
  if (on == FEllipsis) return;
  if (on && FCaption.empty()) return;
  FEllipsis = on;
  FOwnerLabel->Repaint();
  FOwnerLabel->Resize();
  FOwnerLabel->NotifyAccessible(TAccessibleChange::Description);
}

void TSubCaption::SetMargin(std::uint8_t pixels) {
  if (pixels == FMargin) return;
  FMargin = pixels;
  FOwnerLabel->Repaint();
  FOwnerLabel->Resize();
}

// ---- TKelHeadLabel: construction ----

TKelHeadLabel::TKelHeadLabel(TComponent* owner) : TCustomLabel(owner) {
  FCaptionFont = std::make_unique<TFont>();
  FCaptionFont->SetName("Arial");
  FCaptionFont->SetSize(10);
  FCaptionFont->SetStyle(FontStyleBit(fsBold));
  // The base label still sizes itself here: to one space in this font.
  Font()->Assign(*FCaptionFont);
  FGlyph = std::make_unique<TBitmap>();
  FGradient = std::make_unique<TGradient>(this);
  FSubCaption = std::make_unique<TSubCaption>(this);
  SetAutoSize(false);
  SetParentFont(true);
}

TKelHeadLabel::~TKelHeadLabel() {
  FCaptionFont.reset();
  FGlyph.reset();
  FGradient.reset();
  FSubCaption.reset();
}

// ---- notifications ----

void TKelHeadLabel::CMFontChanged(TMessage& m) {
  TCustomLabel::CMFontChanged(m);
  if (FCaptionFont) FCaptionFont->Assign(*Font());
}

void TKelHeadLabel::CMTextChanged(TMessage& m) {
  TCustomLabel::CMTextChanged(m);
  if (FAutoBounds) UpdateAutoBounds();
}

// ---- setters ----

void TKelHeadLabel::Resize() {
  if (FAutoBounds) UpdateAutoBounds();
}

void TKelHeadLabel::SetAlignment(TTextAlignmt a) {
  if (a > taRight) return;
  // Without comparison: taLeft is always taken, the others only without a sub-caption.
  if (!FSubCaption->Caption().empty() && a != taLeft) return;
  FAlignment = a;
  Repaint();
}

void TKelHeadLabel::SetAlign(TAlign a) {
  if (a == Align() || a > alClient) return;
  if (a == alClient && FAutoBounds) FAutoBounds = false;
  TCustomLabel::SetAlign(a);
}

void TKelHeadLabel::SetAutoBounds(bool on) {
  if (on == FAutoBounds) return;
  if (on && Align() == alClient) return;
  FAutoBounds = on;
  if (on) UpdateAutoBounds();
}

void TKelHeadLabel::SetBoundLines(TBoundLines lines) {
  lines &= 0x0F;
  if (lines == FBoundLines) return;
  FBoundLines = lines;
  Repaint();
}

void TKelHeadLabel::SetBoundColor(TColor c) {
  if (c == FBoundColor) return;
  FBoundColor = c;
  Repaint();
}

void TKelHeadLabel::SetGlyphMode(TGlyphMode mode) {
  if (mode == FGlyphMode || mode > gmOverlayed) return;
  FGlyphMode = mode;
  Repaint();
}

void TKelHeadLabel::SetMargin(std::uint8_t pixels) {
  if (pixels == FMargin) return;
  FMargin = pixels;
  Repaint();
  Resize();
}

void TKelHeadLabel::SetSpacing(std::uint8_t pixels) {
  if (pixels == FSpacing) return;
  FSpacing = pixels;
  Repaint();
  Resize();
}

void TKelHeadLabel::SetNumGlyphs(TNumGlyphs count) {
  if (count < 1) return;
  FNumGlyphs = count;
  Repaint();
}

void TKelHeadLabel::SetGlyph(const TBitmap* picture) {
  if (picture == FGlyph.get()) return;
  FGlyph->Assign(picture);
  UpdateNumGlyphs();
  Resize();
}

void TKelHeadLabel::SetGlyph2x(const TBitmap* picture) {
  if (picture == FGlyph2x.get()) return;
  FGlyph2x->Assign(picture);
  Repaint();
}

void TKelHeadLabel::SetFormMove(bool on) {
  if (on == FFormMove) return;
  FFormMove = on;
  // Only a designer's user switching it on is asked. A value read from stored
  // text (opening, pasting, undoing) is applied as written, whatever the
  // alignment, so every reading of the same text gives the same label.
  if (on && Align() != alTop && IsDesigning() && !IsLoading() && ConfirmYesNo("Set Align to top?") == mrYes)
    SetAlign(alTop);
}

void TKelHeadLabel::UpdateNumGlyphs() {
  const int w = FGlyph->Width(), h = FGlyph->Height();
  if (!FGlyph->Empty() && w % h == 0)
    SetNumGlyphs(w / h);
  else
    SetNumGlyphs(1);
}

std::string TKelHeadLabel::GetSubCaptionText() const {
  return FSubCaption->Ellipsis() ? FSubCaption->Caption() + "..." : FSubCaption->Caption();
}

void TKelHeadLabel::UpdateAutoBounds() {
  if (Align() == alClient) return;
  const int glyphWidth = FGlyph->Empty() ? 0 : FGlyph->Width();
  const int glyphHeight = FGlyph->Empty() ? 0 : FGlyph->Height();
  TCanvas& canvas = *Canvas();
  const std::string sub = GetSubCaptionText();
  // Measured in the fonts painting uses, not whatever the canvas last held
  // (a caption in a larger font would be clipped): widths in the caption
  // font, as the fit reserves them, so the whole caption fits; the
  // sub-caption's height in its own size and style. The canvas is left as a
  // paint leaves it.
  canvas.SetFont(*FCaptionFont);
  const int captionWidth = canvas.TextWidth(Caption());
  const int reserve = CaptionReserve(canvas);
  const int captionHeight = canvas.TextHeight(Caption());
  if (!FSubCaption->Caption().empty()) ApplySubCaptionFont(canvas);
  const int textHeight = std::max({captionHeight, canvas.TextHeight(sub), glyphHeight});
  const int verticalLines =
      ((FBoundLines & BoundLineBit(blLeft)) ? 1 : 0) + ((FBoundLines & BoundLineBit(blRight)) ? 1 : 0);
  const int horizontalLines =
      ((FBoundLines & BoundLineBit(blTop)) ? 1 : 0) + ((FBoundLines & BoundLineBit(blBottom)) ? 1 : 0);
  if (Align() == alNone || Align() == alLeft || Align() == alRight)
    SetWidth(captionWidth + FMargin + glyphWidth + FSpacing + reserve + verticalLines);
  if (Align() == alNone || Align() == alTop || Align() == alBottom) SetHeight(textHeight + horizontalLines);
}

}  // namespace kelhead
