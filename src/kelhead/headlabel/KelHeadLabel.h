#pragma once
// TKelHeadLabel: a windowless caption bar. It paints a gradient (or a flat
// colour), optional one-pixel bound lines, a glyph cell, a caption cut short
// with "..." and a right-aligned sub-caption; it can drag its window and
// reports clicks on the glyph separately.

#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/graphics/Bitmap.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelhead {

// The edge the gradient starts from, in StartColor; gsNone paints StartColor flat.
enum TGradientStyle : std::uint8_t { gsNone, gsBottom, gsLeft, gsRight, gsTop };
// The names stored forms and the inspector use for each TGradientStyle.
inline constexpr auto GradientStyleNames = EnumNames<TGradientStyle>();
// Where the caption sits in the width left for it.
enum TTextAlignmt : std::uint8_t { taCenter, taLeft, taRight };
// The names stored forms and the inspector use for each TTextAlignmt.
inline constexpr auto TextAlignmtNames = EnumNames<TTextAlignmt>();
// gmNormal starts the caption after the glyph; gmOverlayed draws it over the glyph.
enum TGlyphMode : std::uint8_t { gmNormal, gmOverlayed };
// The names stored forms and the inspector use for each TGlyphMode.
inline constexpr auto GlyphModeNames = EnumNames<TGlyphMode>();
// One of the label's edges that BoundLines can draw a line on.
enum TBoundLine : std::uint8_t { blLeft, blTop, blRight, blBottom };
// The names stored forms and the inspector use for each TBoundLine.
inline constexpr auto BoundLineNames = EnumNames<TBoundLine>();
using TBoundLines = std::uint8_t;  // bit mask of TBoundLine
// The BoundLines bit of one edge.
constexpr TBoundLines BoundLineBit(TBoundLine l) { return TBoundLines(1u << l); }
using TColorSteps = std::uint8_t;  // 1..255; 0 is refused
// Cell count of the glyph strip; a strip may hold far more cells than the
// published range 1..4, so the count is kept wider than a byte.
using TNumGlyphs = int;

// A window button a title bar can show at its trailing end.
enum TWindowButton : std::uint8_t { wbMinimize, wbMaximize, wbClose };
// The names stored forms and the inspector use for each TWindowButton.
inline constexpr auto WindowButtonNames = EnumNames<TWindowButton>();
using TWindowButtons = std::uint8_t;  // bit mask of TWindowButton
// The WindowButtons bit of one button.
constexpr TWindowButtons WindowButtonBit(TWindowButton b) { return TWindowButtons(1u << b); }

class TKelHeadLabel;
class TAboutProperty;
class TForm;

// Background settings of a header label.
class TGradient : public TPersistent {
 public:
  // Settings of ownerLabel's background; a change repaints the label.
  explicit TGradient(TKelHeadLabel* ownerLabel) : FOwnerLabel(ownerLabel) {}

  // Number of colour bands the gradient is painted in.
  static constexpr TColorSteps DefaultColorSteps = 64;
  TColorSteps ColorSteps() const { return FColorSteps; }
  // A count of zero would leave no band to paint and is refused.
  void SetColorSteps(TColorSteps steps);
  // Colour at the edge opposite the one Style names.
  static constexpr TColor DefaultEndColor = clSilver;
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor c);
  // Colour at the edge Style names; the whole background when Style is gsNone.
  static constexpr TColor DefaultStartColor = clGray;
  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor c);
  // Direction of the gradient, or gsNone for one flat colour.
  static constexpr TGradientStyle DefaultStyle = gsLeft;
  TGradientStyle Style() const { return FStyle; }
  void SetStyle(TGradientStyle s);

  // The published properties, read by stored forms, the designer and the tests.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  TKelHeadLabel* FOwnerLabel;
  TColorSteps FColorSteps = DefaultColorSteps;
  TColor FEndColor = DefaultEndColor;
  TColor FStartColor = DefaultStartColor;
  TGradientStyle FStyle = DefaultStyle;
};

// Sub-caption settings of a header label.
class TSubCaption : public TPersistent {
 public:
  // Settings of ownerLabel's sub-caption; a change repaints the label and,
  // where the text's width changes, resizes it while AutoBounds is on.
  explicit TSubCaption(TKelHeadLabel* ownerLabel) : FOwnerLabel(ownerLabel) {}

  // Text drawn at the far end of the label (none when empty). Setting it puts
  // the label's caption back to taLeft.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& text);
  // Colour of the sub-caption's text.
  static constexpr TColor DefaultColor = clWindowText;
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  // Font style of the sub-caption (bits of TFontStyle).
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles s);
  // Font size of the sub-caption, in points.
  static constexpr std::uint8_t DefaultSize = 8;
  std::uint8_t Size() const { return FSize; }
  void SetSize(std::uint8_t points);
  // Draws "..." after the sub-caption's text; refused while the text is empty.
  bool Ellipsis() const { return FEllipsis; }
  void SetEllipsis(bool on);
  // Pixels between the sub-caption and the label's far edge.
  static constexpr std::uint8_t DefaultMargin = 8;
  std::uint8_t Margin() const { return FMargin; }
  void SetMargin(std::uint8_t pixels);

  // The published properties, read by stored forms, the designer and the tests.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  TKelHeadLabel* FOwnerLabel;
  std::string FCaption;
  TColor FColor = DefaultColor;
  TFontStyles FStyle = 0;
  std::uint8_t FSize = DefaultSize;
  bool FEllipsis = false;
  std::uint8_t FMargin = DefaultMargin;
};

// The header label. A setter repaints it, and resizes it to its content while
// AutoBounds is on.
class TKelHeadLabel : public TCustomLabel {
 public:
  // A label with an empty glyph, the default gradient and no sub-caption.
  explicit TKelHeadLabel(TComponent* owner);
  ~TKelHeadLabel() override;

  // The designer's About entry: an editor, never stored.
  TAboutProperty* About() const { return FAbout; }
  // Where the caption sits; only taLeft is taken while the sub-caption has text.
  static constexpr TTextAlignmt DefaultAlignment = taLeft;
  TTextAlignmt Alignment() const { return FAlignment; }
  void SetAlignment(TTextAlignmt a);
  // Placement in the parent (Align() is the control's); alClient turns
  // AutoBounds off.
  void SetAlign(TAlign a) override;
  // Sizes the label to its content; cannot be turned on while Align is alClient.
  static constexpr bool DefaultAutoBounds = true;
  bool AutoBounds() const { return FAutoBounds; }
  void SetAutoBounds(bool on);
  // Edges that get a one-pixel line in BoundColor (bits of TBoundLine).
  TBoundLines BoundLines() const { return FBoundLines; }
  void SetBoundLines(TBoundLines lines);
  // Colour of the bound lines.
  static constexpr TColor DefaultBoundColor = clGray;
  TColor BoundColor() const { return FBoundColor; }
  void SetBoundColor(TColor c);
  // A left press drags the label's window: a borderless form's title bar.
  // Switched on while designed (not while read from stored text), it asks
  // whether to align the label to the top.
  static constexpr bool DefaultFormMove = false;
  bool FormMove() const { return FFormMove; }
  void SetFormMove(bool on);
  // The picture: a strip of NumGlyphs cells, of which the first is drawn.
  // At a device pixel ratio that is no whole number (1.5) the cell is drawn
  // smoothed, except from a picture with an alpha channel, which keeps whole
  // pixels there as at every ratio.
  TBitmap* Glyph() const { return FGlyph.get(); }
  // Copies the picture (nullptr empties it), recounts the cells, resizes.
  void SetGlyph(const TBitmap* picture);
  // The same strip drawn at twice the size, for scaled screens. Where the
  // device pixel ratio is above 1 and this picture is exactly twice Glyph's
  // width and height, its matching cell is drawn in place of Glyph's, into
  // the same logical rectangle: pixel for pixel at ratio 2, smoothed down at
  // 1.5. A picture of any other size is kept and stored as given, and shown
  // by the designer, but never drawn: Glyph is drawn as without it. Cells,
  // layout, self-sizing and the glyph's hit range always come from Glyph.
  TBitmap* Glyph2x() const { return FGlyph2x.get(); }
  // Copies the picture (nullptr empties it) and repaints; nothing resizes.
  void SetGlyph2x(const TBitmap* picture);
  // Whether the caption follows the glyph or is drawn over it.
  static constexpr TGlyphMode DefaultGlyphMode = gmNormal;
  TGlyphMode GlyphMode() const { return FGlyphMode; }
  void SetGlyphMode(TGlyphMode mode);
  // The background's colours and direction.
  TGradient* Gradient() const { return FGradient.get(); }
  // Pixels between the label's leading edge and the glyph (or the caption).
  static constexpr std::uint8_t DefaultMargin = 5;
  std::uint8_t Margin() const { return FMargin; }
  void SetMargin(std::uint8_t pixels);
  // Cells in the glyph strip; setting Glyph counts them again.
  static constexpr TNumGlyphs DefaultNumGlyphs = 1;
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  // Counts below one are refused: painting divides by the count.
  void SetNumGlyphs(TNumGlyphs count);
  // Pixels between the glyph and the caption.
  static constexpr std::uint8_t DefaultSpacing = 5;
  std::uint8_t Spacing() const { return FSpacing; }
  void SetSpacing(std::uint8_t pixels);
  // The sub-caption's text and look.
  TSubCaption* SubCaption() const { return FSubCaption.get(); }

  // Title bar behaviour, each off by default. They act on the label's owner
  // when that is a top-level form (the form FormMove moves).
  //
  // Minimise, maximise/restore and close buttons at the trailing end, in
  // that order (mirrored in a right-to-left layout), beside the sub-caption.
  // A button acts on a release inside it; close asks the form to close as
  // Alt+F4 does.
  TWindowButtons WindowButtons() const { return FWindowButtons; }
  void SetWindowButtons(TWindowButtons buttons);
  // A double click off the glyph, with no OnDblClick handler, maximises the
  // window or restores it; dragging a maximised window restores it under
  // the pointer.
  static constexpr bool DefaultDblClickMaximize = false;
  bool DblClickMaximize() const { return FDblClickMaximize; }
  void SetDblClickMaximize(bool on);
  // A right click (without a PopupMenu of the label's own) and Alt+Space
  // open the window menu: Restore, Minimise, Maximise and Close.
  static constexpr bool DefaultWindowMenu = false;
  bool WindowMenu() const { return FWindowMenu; }
  void SetWindowMenu(bool on);
  // While the window is in the background the gradient (or flat colour) is
  // drawn dimmed halfway towards the button face colour.
  static constexpr bool DefaultDimInactive = false;
  bool DimInactive() const { return FDimInactive; }
  void SetDimInactive(bool on);

  // A left press, unless it is on the glyph and OnGlyphClick is set.
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& e) { FOnClick = e; }
  // A double click, unless it is on the glyph and OnGlyphDblClick is set.
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(const TNotifyEvent& e) { FOnDblClick = e; }
  // A left press on the glyph, after any window move has ended.
  const TNotifyEvent& OnGlyphClick() const { return FOnGlyphClick; }
  void SetOnGlyphClick(const TNotifyEvent& e) { FOnGlyphClick = e; }
  // A double click on the glyph; the handler may free the label.
  const TNotifyEvent& OnGlyphDblClick() const { return FOnGlyphDblClick; }
  void SetOnGlyphDblClick(const TNotifyEvent& e) { FOnGlyphDblClick = e; }

  // The sub-caption as drawn: its caption, then "..." when Ellipsis is on.
  std::string GetSubCaptionText() const;
  // NumGlyphs from the picture: width / height when that divides evenly, else 1.
  void UpdateNumGlyphs();
  // Sizes the label to its content on its canvas, in the font the canvas holds.
  void UpdateAutoBounds();
  // True while the pointer is over the glyph's hit range: the whole strip's
  // width from the painted cell's edge, at any height.
  bool IsCursorOverGlyph() const;

  // To assistive technology a header label is a heading named by its whole
  // caption and described by its sub-caption as drawn, with a click action,
  // a double-click action while OnDblClick is set and the base control's
  // menu action. Its glyph is a part named by Hint, or else by the caption
  // it stands beside; it is a button while a glyph handler is set (a press
  // action for OnGlyphClick, a double-click action for OnGlyphDblClick), and
  // otherwise a picture with no action.
  void DescribeAccessible(TAccessibleInfo& info) const override;
  // Raises the events the mouse would raise there, in the same order, but
  // never moves the window: the label's click or double click off the glyph
  // (part -1), or a press or double click on the glyph (part 0).
  bool DoAccessibleAction(int part, const std::string& action) override;

  // Width of one window button, in logical pixels; each is as tall as the label.
  static constexpr int WindowButtonWidth = 28;
  // Where a shown button lies on the label (empty when it is not shown).
  TRect WindowButtonRect(TWindowButton button) const;
  // The button whose rectangle holds p, if any.
  std::optional<TWindowButton> WindowButtonAt(TPoint p) const;
  // What a button does: minimise, maximise or restore, or close the window.
  void ClickWindowButton(TWindowButton button);
  // Shows the window menu at a point on the label.
  void ShowWindowMenu(TPoint at, TMenuCause cause);
  // The top-level form the title bar acts on: the owner, when it is a form
  // of its own window; nullptr otherwise.
  TForm* TitleBarForm() const;
  // True while the inactive look applies: DimInactive on and the form in the background.
  bool DrawnInactive() const;

  // Background, bound lines, glyph, caption, sub-caption and window buttons, in that order.
  void Paint() override;
  // Sized to its content now, while AutoBounds is on.
  void SizeToContent() override { Resize(); }
  // AutoBounds, not the base label's AutoSize, which stays off.
  std::string_view SelfSizingProperty() const override { return "AutoBounds"; }
  // Calls the setters use: repaint, and resize while AutoBounds is on.
  void Repaint() { Invalidate(); }
  void Resize();  // to the content, while AutoBounds is on

  // The published properties, read by stored forms, the designer and the tests.
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  // The caption's font follows Font.
  void CMFontChanged(TMessage& m) override;
  // A new caption resizes the label while AutoBounds is on.
  void CMTextChanged(TMessage& m) override;
  // Moves the window (FormMove), then raises OnGlyphClick or OnClick.
  void WMLButtonDown(TMessage& m) override;
  // Raises OnGlyphDblClick or OnDblClick, or maximises (DblClickMaximize).
  void WMLButtonDblClk(TMessage& m) override;
  // A press on a window button acts on its release inside the button.
  void WMLButtonUp(TMessage& m) override;
  // Tracks the button under the pointer; a drag restores a maximised window.
  void WMMouseMove(TMessage& m) override;
  // The window menu, or else the base control's pop-up menu.
  void WMRButtonUp(TMessage& m) override;
  // Alt+Space opens the window menu.
  void CMDialogChar(TMessage& m) override;
  // Repaints when the pointer leaves, the window's activation or its state changes.
  void WndProc(TMessage& m) override;

  // Painting's own steps (tests and benchmarks reach them through
  // TKelHeadLabelAccess, KelHeadLabelAccess_p.h).
  // The caption as drawn from x = left: cut short with "..." when needed.
  std::string FitCaption(int left);
  // Fills Colors() with steps bands from first to second.
  void BuildGradientColors(TColor first, TColor second, TColorSteps steps);
  // Paints the gradient's bands over the whole label.
  void PaintGradient();
  // The band colours the gradient was last painted with.
  const std::array<TColor, 255>& Colors() const { return FColors; }

 private:
  friend struct TKelHeadLabelAccess;

  void PaintBackground(TCanvas& canvas);
  void PaintBoundLines(TCanvas& canvas);
  // Draws the glyph cell and returns where the caption starts.
  int PaintGlyph(TCanvas& canvas, int x);
  // The strip's first cell, the part of the picture that is drawn.
  TRect GlyphCell() const;
  // Where that cell is drawn on the label (empty without a glyph); the hit
  // test derives its range from it.
  TRect GlyphRect() const;
  // Where a glyph of this width starts: Margin from the left, or from the
  // right in a mirrored (right-to-left) layout.
  int GlyphLeft(int glyphWidth) const;
  // The width the caption leaves for the sub-caption, its margin and "... ",
  // in the canvas's font: painting cuts the caption to what remains, and
  // self-sizing adds it to the caption's own width, so the two agree.
  int CaptionReserve(TCanvas& canvas) const;
  void PaintCaption(TCanvas& canvas, int x);
  void PaintSubCaption(TCanvas& canvas);
  void PaintWindowButtons(TCanvas& canvas);
  // Width the shown window buttons take at the trailing end.
  int WindowButtonsWidth() const;
  // The colours painted behind box: gradient bands or flat colour, bound lines.
  std::vector<TColor> ColorsBehind(const TRect& box) const;
  // The colour the background is painted in: c, or c dimmed while inactive.
  TColor ShownColor(TColor c) const;
  // A press that starts over a maximised window restores it under the pointer.
  void RestoreUnderPointer();
  // Pointer state of the window buttons: under the pointer, held down.
  void SetHotButton(std::optional<TWindowButton> hot);
  void ApplySubCaptionFont(TCanvas& canvas) const;
  // Runs an event handler; false when it freed this label.
  bool Raise(const TNotifyEvent& event);
  // Whether a point in client coordinates lies in the glyph's hit range.
  bool IsOverGlyph(TPoint p) const;
  // Where that range starts; it ends the whole strip's width later, inclusive.
  int GlyphHitLeft() const;
  // Where an action's click lands off the glyph: the middle of the label, or
  // else just beside the glyph's hit range.
  TPoint OffGlyphPoint() const;
  // The left button pressed and released at a point, once or twice, as
  // messages; the glyph test reads that point instead of the pointer.
  void ClickAt(TPoint at, bool twice);

  std::array<TColor, 255> FColors{};
  TAboutProperty* FAbout = nullptr;
  bool FAutoBounds = DefaultAutoBounds;
  TBoundLines FBoundLines = 0;
  TColor FBoundColor = DefaultBoundColor;
  std::unique_ptr<TFont> FCaptionFont;
  bool FFormMove = DefaultFormMove;
  std::unique_ptr<TGradient> FGradient;
  std::unique_ptr<TBitmap> FGlyph;
  std::unique_ptr<TBitmap> FGlyph2x = std::make_unique<TBitmap>();
  TGlyphMode FGlyphMode = DefaultGlyphMode;
  std::uint8_t FMargin = DefaultMargin;
  TNumGlyphs FNumGlyphs = DefaultNumGlyphs;
  std::uint8_t FSpacing = DefaultSpacing;
  std::unique_ptr<TSubCaption> FSubCaption;
  TTextAlignmt FAlignment = DefaultAlignment;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TNotifyEvent FOnGlyphClick;
  TNotifyEvent FOnGlyphDblClick;
  // Set while an accessibility action plays the mouse's part.
  std::optional<TPoint> FActionPoint;
  TWindowButtons FWindowButtons = 0;
  bool FDblClickMaximize = DefaultDblClickMaximize;
  bool FWindowMenu = DefaultWindowMenu;
  bool FDimInactive = DefaultDimInactive;
  std::optional<TWindowButton> FHotButton;
  std::optional<TWindowButton> FPressedButton;
  // Where a press on a maximised window's bar began, until it drags or ends.
  std::optional<TPoint> FDragFrom;
  std::unique_ptr<TPopupMenu> FWindowMenuPopup;
};

// Makes the header label known to stored forms and the designer.
void RegisterKelHeadLabel();

}  // namespace kelhead
