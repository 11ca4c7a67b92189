#pragma once
// TKelHeadLabel: a windowless caption bar. It paints a gradient (or a flat
// colour), optional one-pixel bound lines, a glyph cell, a caption cut short
// with "..." and a right-aligned sub-caption; it can drag its window and
// reports clicks on the glyph separately.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Bitmap.h"
#include "controls/StdCtrls.h"

enum TGradientStyle : std::uint8_t { gsNone, gsBottom, gsLeft, gsRight, gsTop };
enum TTextAlignmt : std::uint8_t { taCenter, taLeft, taRight };
enum TGlyphMode : std::uint8_t { gmNormal, gmOverlayed };
enum TBoundLine : std::uint8_t { blLeft, blTop, blRight, blBottom };
using TBoundLines = std::uint8_t;  // bit mask of TBoundLine
constexpr TBoundLines BoundLineBit(TBoundLine l) { return TBoundLines(1u << l); }
using TColorSteps = std::uint8_t;  // 1..255; 0 is refused
// Cell count of the glyph strip; a strip may hold far more cells than the
// published range 1..4, so the count is kept wider than a byte.
using TNumGlyphs = int;

class TKelHeadLabel;
class TAboutProperty;

// Background settings of a header label.
class TGradient : public TPersistent {
 public:
  explicit TGradient(TKelHeadLabel* ownerLabel) : FOwnerLabel(ownerLabel) {}

  TColorSteps ColorSteps() const { return FColorSteps; }
  // A count of zero would leave no band to paint and is refused.
  void SetColorSteps(TColorSteps steps);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor c);
  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor c);
  TGradientStyle Style() const { return FStyle; }
  void SetStyle(TGradientStyle s);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  TKelHeadLabel* FOwnerLabel;
  TColorSteps FColorSteps = 64;
  TColor FEndColor = clSilver;
  TColor FStartColor = clGray;
  TGradientStyle FStyle = gsLeft;
};

// Sub-caption settings of a header label.
class TSubCaption : public TPersistent {
 public:
  explicit TSubCaption(TKelHeadLabel* ownerLabel) : FOwnerLabel(ownerLabel) {}

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& text);
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles s);
  std::uint8_t Size() const { return FSize; }
  void SetSize(std::uint8_t points);
  bool Ellipsis() const { return FEllipsis; }
  void SetEllipsis(bool on);
  std::uint8_t Margin() const { return FMargin; }
  void SetMargin(std::uint8_t pixels);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  TKelHeadLabel* FOwnerLabel;
  std::string FCaption;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
  std::uint8_t FSize = 8;
  bool FEllipsis = false;
  std::uint8_t FMargin = 8;
};

class TKelHeadLabel : public TCustomLabel {
 public:
  explicit TKelHeadLabel(TComponent* owner);
  ~TKelHeadLabel() override;

  TAboutProperty* About() const { return FAbout; }
  TTextAlignmt Alignment() const { return FAlignment; }
  void SetAlignment(TTextAlignmt a);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign a) override;
  bool AutoBounds() const { return FAutoBounds; }
  void SetAutoBounds(bool on);
  TBoundLines BoundLines() const { return FBoundLines; }
  void SetBoundLines(TBoundLines lines);
  TColor BoundColor() const { return FBoundColor; }
  void SetBoundColor(TColor c);
  bool FormMove() const { return FFormMove; }
  void SetFormMove(bool on);
  TBitmap* Glyph() const { return FGlyph.get(); }
  // Copies the picture (nullptr empties it), recounts the cells, resizes.
  void SetGlyph(const TBitmap* picture);
  TGlyphMode GlyphMode() const { return FGlyphMode; }
  void SetGlyphMode(TGlyphMode mode);
  TGradient* Gradient() const { return FGradient.get(); }
  std::uint8_t Margin() const { return FMargin; }
  void SetMargin(std::uint8_t pixels);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  // Counts below one are refused: painting divides by the count.
  void SetNumGlyphs(TNumGlyphs count);
  std::uint8_t Spacing() const { return FSpacing; }
  void SetSpacing(std::uint8_t pixels);
  TSubCaption* SubCaption() const { return FSubCaption.get(); }

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& e) { FOnClick = e; }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(const TNotifyEvent& e) { FOnDblClick = e; }
  const TNotifyEvent& OnGlyphClick() const { return FOnGlyphClick; }
  void SetOnGlyphClick(const TNotifyEvent& e) { FOnGlyphClick = e; }
  const TNotifyEvent& OnGlyphDblClick() const { return FOnGlyphDblClick; }
  void SetOnGlyphDblClick(const TNotifyEvent& e) { FOnGlyphDblClick = e; }

  // The sub-caption as drawn: its caption, then "..." when Ellipsis is on.
  std::string GetSubCaptionText() const;
  void UpdateNumGlyphs();
  // Sizes the label to its content on its canvas, in the font the canvas holds.
  void UpdateAutoBounds();
  bool IsCursorOverGlyph() const;

  void Paint() override;
  // Sized to its content again once its form has scaled it (AutoBounds on).
  void FormScaled() override { Resize(); }
  // The caption as drawn from x = left: cut short with "..." when needed.
  std::string FitCaption(int left);
  void BuildGradientColors(TColor first, TColor second, TColorSteps steps);
  void PaintGradient();
  const std::array<TColor, 255>& Colors() const { return FColors; }

  // Calls the setters use: repaint, and resize while AutoBounds is on.
  void Repaint() { Invalidate(); }
  void Resize();

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  void CMFontChanged(TMessage& m) override;
  void CMTextChanged(TMessage& m) override;
  void WMLButtonDown(TMessage& m) override;
  void WMLButtonDblClk(TMessage& m) override;

 private:
  void PaintBackground(TCanvas& canvas);
  void PaintBoundLines(TCanvas& canvas);
  // Draws the glyph cell and returns where the caption starts.
  int PaintGlyph(TCanvas& canvas, int x);
  // Where a glyph of this width starts: Margin from the left, or from the
  // right in a mirrored (right-to-left) layout. Painting and the hit test share it.
  int GlyphLeft(int glyphWidth) const;
  void PaintCaption(TCanvas& canvas, int x);
  void PaintSubCaption(TCanvas& canvas);
  void ApplySubCaptionFont(TCanvas& canvas) const;
  // Runs an event handler; false when it freed this label.
  bool Raise(const TNotifyEvent& event);

  std::array<TColor, 255> FColors{};
  TAboutProperty* FAbout = nullptr;
  bool FAutoBounds = true;
  TAlign FAlign = alNone;
  TBoundLines FBoundLines = 0;
  TColor FBoundColor = clGray;
  std::unique_ptr<TFont> FCaptionFont;
  bool FFormMove = false;
  std::unique_ptr<TGradient> FGradient;
  std::unique_ptr<TBitmap> FGlyph;
  TGlyphMode FGlyphMode = gmNormal;
  std::uint8_t FMargin = 5;
  TNumGlyphs FNumGlyphs = 1;
  std::uint8_t FSpacing = 5;
  std::unique_ptr<TSubCaption> FSubCaption;
  TTextAlignmt FAlignment = taLeft;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TNotifyEvent FOnGlyphClick;
  TNotifyEvent FOnGlyphDblClick;
};

// Makes the header label known to stored forms and the designer.
void RegisterKelHeadLabel();
