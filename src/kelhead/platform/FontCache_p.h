#pragma once
// Realised fonts, shared by every canvas: the Qt font, its metrics, the line
// metrics and the widths of short texts already measured. A canvas switching
// between the caption and sub-caption fonts on every paint finds both here
// instead of building them anew. Framework-internal.

#include <kelhead/graphics/FontFace.h>

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QStaticText>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kelhead {

// Registers the faces that layouts name and the system keeps outside the font
// path, and quiets the toolkit's note about probing a face for a script it
// cannot shape. The window system calls it once, right after the toolkit
// starts; a second call does nothing.
void RegisterLayoutFonts();

// The font realiser the platform installs (RealizeFont in FontFace.h): the
// shared realised font for font's name, height and style.
std::shared_ptr<TFontFace> QtRealizeFont(const TFont& font);

// How a realised font draws besides measuring.
struct TFontDrawing {
  // The font measures and draws from the face's own bitmaps at its logical
  // size; at any other device size its outline draws, anti-aliased.
  bool FromStrikes = false;
};

// A text's glyphs as laid out in the measuring font, with their faces (the
// font's own and any fallback a script needed). Positions are relative to
// the text's left edge and its baseline.
struct TGlyphLine {
  QList<QGlyphRun> Runs;
  qreal Width = 0;        // as laid out, which may differ from the measured width
  bool Fallback = false;  // some run is drawn by another face
};

class TRealFont : public TFontFace {
 public:
  // The font that measures, its anti-aliased outline (the same font unless
  // it draws from bitmaps) and how it draws.
  TRealFont(const QFont& font, const QFont& outline, const TFontDrawing& drawing);

  // The font that measures, and draws at its logical size.
  const QFont& Font() const { return FFont; }
  // The font's outline, anti-aliased: what draws at other device sizes.
  const QFont& Outline() const { return FOutline; }
  const TFontDrawing& Drawing() const { return FDrawing; }
  const QFontMetrics& Metrics() const { return FMetrics; }
  // Qt's ascent of the measuring font or the outline: how far a laid-out
  // text's top sits above its baseline.
  int LayoutAscent(bool outline);
  // The face's bold outlines are no heavier than its regular ones (a face
  // that keeps its bold only in its bitmaps): outlines of this bold font are
  // drawn emboldened.
  bool Emboldens();
  const TLineMetrics& Line() const override { return FLine; }
  // Short texts' widths are remembered.
  int Width(std::string_view text) override;
  // A laid-out text for drawing, in right-to-left reading order when asked,
  // in the measuring font or in the outline; short texts are remembered.
  const QStaticText& Layout(std::string_view text, bool rightToLeft = false, bool outline = false);
  // The same text as glyph runs; short texts are remembered.
  const TGlyphLine& Glyphs(std::string_view text, bool rightToLeft = false, bool outline = false);
  // Whether a run is drawn by the font's own face rather than a fallback.
  bool IsOwnRun(const QGlyphRun& run);
  // The run's face anti-aliased, at the font's size and style: what a
  // fallback face draws with beside bitmaps. The face itself when it cannot
  // be found again.
  QRawFont Smoothed(const QRawFont& face);
  std::pair<int, int> Span(std::string_view text, std::size_t from, std::size_t to, bool rightToLeft) override;
  int UnderlineOffset() const override;
  int UnderlineThickness() const override;

 private:
  TGlyphLine LayOut(std::string_view text, bool rightToLeft, bool outline);
  const QRawFont& OwnFace();

  QFont FFont;
  QFont FOutline;
  TFontDrawing FDrawing;
  std::optional<QRawFont> FOwnFace;
  QFontMetrics FMetrics;
  TLineMetrics FLine;
  std::optional<int> FOutlineAscent;
  std::optional<bool> FEmboldens;
  std::unordered_map<std::string, int> FWidths;
  std::unordered_map<std::string, QStaticText> FLayouts;
  QStaticText FScratch;
  std::unordered_map<std::string, TGlyphLine> FGlyphs;
  TGlyphLine FGlyphScratch;
  std::map<std::pair<QString, QString>, QRawFont> FSmoothed;
};

}  // namespace kelhead
