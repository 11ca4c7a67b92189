#pragma once
// A font as the window system realised it: its line metrics and the widths
// and positions of texts drawn in it. The platform layer realises fonts and
// shares each realised font between every canvas that uses it.

#include <kelhead/graphics/Font.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace kelhead {

// Ascent and descent as the classic text calls report them.
struct TLineMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height() const { return Ascent + Descent; }
};

class TFontFace {
 public:
  virtual ~TFontFace() = default;

  virtual const TLineMetrics& Line() const = 0;
  // Width of a text in pixels.
  virtual int Width(std::string_view text) = 0;
  // Where the characters from byte `from` up to byte `to` are drawn, as left
  // and right offsets from the text's left edge.
  virtual std::pair<int, int> Span(std::string_view text, std::size_t from, std::size_t to, bool rightToLeft) = 0;
  // The underline: its top below the baseline and its thickness, both at least 1.
  virtual int UnderlineOffset() const = 0;
  virtual int UnderlineThickness() const = 0;
};

// The realised form of a font (name, height and style; colour does not
// matter), as the realiser the platform layer installed makes it. Raises
// EInvalidOperation when no platform is linked in.
std::shared_ptr<TFontFace> RealizeFont(const TFont& font);

// Called by the platform layer as the program starts.
void InstallFontRealizer(std::shared_ptr<TFontFace> (*realize)(const TFont& font));

}  // namespace kelhead
