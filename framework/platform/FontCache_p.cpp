#include "platform/FontCache_p.h"

#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <QtEndian>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>

#include "controls/Forms.h"
#include "platform/QtInterop.h"
#include "core/Utf8.h"

namespace {

constexpr std::size_t RememberedTextLength = 128;
constexpr std::size_t RememberedTexts = 512;
constexpr std::size_t RememberedFonts = 64;

// Ascent and descent from the font's Windows metrics (OS/2 usWinAscent and
// usWinDescent) scaled to the pixel size and rounded, whatever the font
// prefers for line spacing: layouts made with the classic text calls keep
// their heights.
TLineMetrics LineMetricsOf(const QFont& font, const QFontMetrics& fallback) {
  const QRawFont raw = QRawFont::fromFont(font);
  const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
  const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
  if (os2.size() >= 78 && head.size() >= 20) {
    const auto* o = reinterpret_cast<const uchar*>(os2.constData());
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const int unitsPerEm = qFromBigEndian<quint16>(h + 18);
    const int winAscent = qFromBigEndian<quint16>(o + 74);
    const int winDescent = qFromBigEndian<quint16>(o + 76);
    const double px = font.pixelSize();
    if (unitsPerEm > 0 && winAscent + winDescent > 0)
      return {int(std::lround(winAscent * px / unitsPerEm)), int(std::lround(winDescent * px / unitsPerEm))};
  }
  return {fallback.ascent(), fallback.descent()};
}

using TFontKey = std::tuple<std::string, int, TFontStyles>;

}  // namespace

TRealFont::TRealFont(const QFont& font) : FFont(font), FMetrics(font), FLine(LineMetricsOf(font, FMetrics)) {}

int TRealFont::Width(std::string_view text) {
  // Long texts are measured in pieces and summed: with kerning off the
  // advances add up exactly, and the cost stays linear in the length. A piece
  // ends on a character boundary, never inside a UTF-8 sequence.
  constexpr std::size_t Piece = 1024;
  if (text.size() > Piece) {
    long long total = 0;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = Utf8Floor(text, std::min(text.size(), at + Piece));
      if (end <= at) end = std::min(text.size(), at + Piece);
      total += FMetrics.horizontalAdvance(ToQString(text.substr(at, end - at)));
      at = end;
    }
    return static_cast<int>(std::min<long long>(total, INT_MAX));
  }
  if (text.size() > RememberedTextLength) return FMetrics.horizontalAdvance(ToQString(text));
  const std::string key(text);
  if (auto it = FWidths.find(key); it != FWidths.end()) return it->second;
  if (FWidths.size() >= RememberedTexts) FWidths.clear();
  const int width = FMetrics.horizontalAdvance(ToQString(text));
  FWidths.emplace(key, width);
  return width;
}

const QStaticText& TRealFont::Layout(std::string_view text, bool rightToLeft) {
  auto make = [this, rightToLeft](std::string_view t) {
    QStaticText layout(ToQString(t));
    layout.setTextFormat(Qt::PlainText);
    if (rightToLeft) {
      QTextOption option;
      option.setTextDirection(Qt::RightToLeft);
      layout.setTextOption(option);
    }
    layout.prepare(QTransform(), FFont);
    return layout;
  };
  if (text.size() > RememberedTextLength) {
    FScratch = make(text);
    return FScratch;
  }
  // The reading order is part of the key; the marker byte cannot start UTF-8 text.
  const std::string key = rightToLeft ? "\xFF" + std::string(text) : std::string(text);
  if (auto it = FLayouts.find(key); it != FLayouts.end()) return it->second;
  if (FLayouts.size() >= RememberedTexts) FLayouts.clear();
  return FLayouts.emplace(key, make(text)).first->second;
}

std::pair<int, int> TRealFont::Span(std::string_view text, std::size_t from, std::size_t to, bool rightToLeft) {
  if (!rightToLeft) return {Width(text.substr(0, from)), Width(text.substr(0, to))};
  // In right-to-left order a character's place depends on the whole line: ask the layout.
  QTextLayout layout(ToQString(text), FFont);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return {0, 0};
  line.setPosition(QPointF(0, 0));
  const int start = int(ToQString(text.substr(0, from)).size());
  const int end = int(ToQString(text.substr(0, to)).size());
  const qreal a = line.cursorToX(start), b = line.cursorToX(end);
  const qreal left = std::min(a, b) - line.naturalTextRect().left();
  const qreal right = std::max(a, b) - line.naturalTextRect().left();
  return {int(std::lround(left)), int(std::lround(right))};
}

int TRealFont::UnderlineOffset() const { return std::max(1, FMetrics.underlinePos()); }
int TRealFont::UnderlineThickness() const { return std::max(1, FMetrics.lineWidth()); }

std::shared_ptr<TFontFace> RealizeFont(const TFont& font) {
  EnsureWindowSystem();  // fonts need the window system, even before Initialize
  static std::map<TFontKey, std::shared_ptr<TRealFont>> cache;
  TFontKey key{font.Name(), font.Height(), font.Style()};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Canvases keep what they hold; dropping the table only forgets.
  if (cache.size() >= RememberedFonts) cache.clear();
  auto real = std::make_shared<TRealFont>(ToQFont(font));
  cache.emplace(std::move(key), real);
  return real;
}
