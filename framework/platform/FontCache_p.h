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

#include "graphics/FontFace.h"

// Registers the faces that layouts name and the system keeps outside the font
// path, and quiets the toolkit's note about probing a face for a script it
// cannot shape. The window system calls it once, right after the toolkit
// starts; a second call does nothing.
void RegisterLayoutFonts();

class TRealFont : public TFontFace {
 public:
  explicit TRealFont(const QFont& font);

  const QFont& Font() const { return FFont; }
  const QFontMetrics& Metrics() const { return FMetrics; }
  const TLineMetrics& Line() const override { return FLine; }
  // Short texts' widths are remembered.
  int Width(std::string_view text) override;
  // A laid-out text for drawing, in right-to-left reading order when asked;
  // short texts are remembered.
  const QStaticText& Layout(std::string_view text, bool rightToLeft = false);
  std::pair<int, int> Span(std::string_view text, std::size_t from, std::size_t to, bool rightToLeft) override;
  int UnderlineOffset() const override;
  int UnderlineThickness() const override;

 private:
  QFont FFont;
  QFontMetrics FMetrics;
  TLineMetrics FLine;
  std::unordered_map<std::string, int> FWidths;
  std::unordered_map<std::string, QStaticText> FLayouts;
  QStaticText FScratch;
};
