#pragma once
// Realised fonts, shared by every canvas: the Qt font, its metrics, the line
// metrics and the widths of short texts already measured. A canvas switching
// between the caption and sub-caption fonts on every paint finds both here
// instead of building them anew. Framework-internal.

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "graphics/Font.h"

// Ascent and descent as the classic text calls report them.
struct TLineMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height() const { return Ascent + Descent; }
};

class TRealFont {
 public:
  explicit TRealFont(const QFont& font);

  const QFont& Font() const { return FFont; }
  const QFontMetrics& Metrics() const { return FMetrics; }
  const TLineMetrics& Line() const { return FLine; }
  // Width of a text in pixels; short texts are remembered.
  int Width(std::string_view text);
  // A laid-out text for drawing, in right-to-left reading order when asked;
  // short texts are remembered.
  const QStaticText& Layout(std::string_view text, bool rightToLeft = false);
  // Where the characters from byte `from` up to byte `to` are drawn, as left
  // and right offsets from the text's left edge.
  std::pair<int, int> Span(std::string_view text, std::size_t from, std::size_t to, bool rightToLeft);

 private:
  QFont FFont;
  QFontMetrics FMetrics;
  TLineMetrics FLine;
  std::unordered_map<std::string, int> FWidths;
  std::unordered_map<std::string, QStaticText> FLayouts;
  QStaticText FScratch;
};

// The realised form of a font (name, height and style; colour does not matter).
std::shared_ptr<TRealFont> RealizeFont(const TFont& font);
