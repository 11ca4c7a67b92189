#pragma once
// TCanvas: drawing with exact raster rules at one device pixel per logical
// pixel. A filled rectangle leaves out its right and bottom edge, a line its
// end point. Keeps its font, pen and brush between paints.

#include <kelhead/core/Types.h>
#include <kelhead/graphics/Bitmap.h>
#include <kelhead/graphics/Font.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kelhead {

// Text formats, with the system's values.
constexpr unsigned DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
                   DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
                   DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_RTLREADING = 0x20000;
constexpr int TRANSPARENT = 1, OPAQUE = 2;

class TFontFace;
class TPaintEngine;

class TCanvas {
 public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont& Font() { return FFont; }
  void SetFont(const TFont& font) { FFont.Assign(font); }
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor c) { FBrushColor = c; }
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor c) { FPenColor = c; }
  int BkMode() const { return FBkMode; }
  void SetBkMode(int mode) { FBkMode = mode; }
  TPoint PenPos() const { return FPenPos; }

  void FillRect(const TRect& r);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Draw(int x, int y, const TBitmap& bitmap);
  // Scales the bitmap into r; a transparent bitmap leaves out its transparent
  // colour, or blends by its alpha channel when it has one. An empty or
  // inverted rectangle draws nothing.
  void StretchDraw(const TRect& r, const TBitmap& bitmap);
  // Scales the part `source` of the bitmap into r, transparently when asked,
  // sampled as asked (whole pixels unless told otherwise).
  void StretchDraw(const TRect& r, const TBitmap& bitmap, const TRect& source, bool transparent,
                   TSampling sampling = TSampling::Nearest);
  // Device pixels per logical pixel of what the canvas paints on; 1 while it
  // is not painting.
  double DeviceScale() const;

  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);
  TPoint TextExtent(std::string_view text);
  void TextOut(int x, int y, std::string_view text);
  // Draws one line of text in r with the DT_ formats; with DT_CALCRECT it only
  // measures, setting r's right and bottom. DT_RTLREADING orders the text
  // right to left (the alignment flags still place it). Returns the text height.
  int DrawText(std::string_view text, TRect& r, unsigned format);

  // Attaches the canvas to a paint engine for one paint; origin is the engine's.
  void BeginPaint(TPaintEngine* engine);
  void EndPaint();
  bool Painting() const { return FEngine != nullptr; }

 protected:
  // Raised before any measuring or drawing; a control canvas checks its parent.
  virtual void RequireHandle() {}

 private:
  // The font realised, again only after it changed.
  TFontFace& Face();

  TFont FFont;
  TColor FBrushColor = clWhite;
  TColor FPenColor = clBlack;
  int FBkMode = OPAQUE;
  TPoint FPenPos;
  TPaintEngine* FEngine = nullptr;
  // The realised font and the font version it was realised for.
  std::shared_ptr<TFontFace> FFace;
  std::uint64_t FFaceVersion = 0;
};

// The text with "&" prefixes resolved: "&&" becomes "&", "&x" shows x
// underlined. Underline is the byte index in Shown of the underlined
// character, or -1; UnderlineEnd is where that character (a whole grapheme
// cluster: "&e" + combining accent underlines both) ends.
struct TPrefixedText {
  std::string Shown;
  int Underline = -1;
  int UnderlineEnd = -1;
};
TPrefixedText ResolvePrefix(std::string_view text);

}  // namespace kelhead
