#include "platform/QtPaintEngine_p.h"

#include <QPainter>
#include <list>
#include <utility>

#include "platform/FontCache_p.h"
#include "platform/QtInterop.h"

namespace {

// Bitmaps converted to transparent images, kept while the bitmap is unchanged
// (a bitmap's version is unique to its content). A few recent ones are
// enough: the glyphs of the controls painted in one frame.
constexpr std::size_t RememberedImages = 16;

const QImage& TransparentImageOf(const TBitmap& bitmap) {
  static std::list<std::pair<std::uint64_t, QImage>> recent;
  for (auto it = recent.begin(); it != recent.end(); ++it)
    if (it->first == bitmap.Version()) {
      recent.splice(recent.begin(), recent, it);
      return recent.front().second;
    }
  if (recent.size() >= RememberedImages) recent.pop_back();
  recent.emplace_front(bitmap.Version(), ToQImage(bitmap, true));
  return recent.front().second;
}

}  // namespace

void TQtPaintEngine::FillRect(const TRect& r, TColor rgb) { FPainter.fillRect(ToQRect(r), ToQColor(rgb)); }

void TQtPaintEngine::DrawBitmap(const TRect& r, const TBitmap& bitmap, const TRect& source, bool transparent) {
  const QRect from = ToQRect(source).intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
  if (from.isEmpty()) return;
  FPainter.save();
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (transparent) FPainter.drawImage(ToQRect(r), TransparentImageOf(bitmap), from);
  else FPainter.drawImage(ToQRect(r), ToQImage(bitmap, false), from);
  FPainter.restore();
}

void TQtPaintEngine::DrawText(TFontFace& face, int x, int baseline, std::string_view text, bool rightToLeft,
                              TColor rgb) {
  // Every face comes from this layer's RealizeFont.
  auto& font = static_cast<TRealFont&>(face);
  FPainter.setFont(font.Font());
  FPainter.setPen(ToQColor(rgb));
  // A laid-out text is placed by its top, which sits Qt's ascent above the baseline.
  FPainter.drawStaticText(QPoint(x, baseline - font.Metrics().ascent()), font.Layout(text, rightToLeft));
}

void TQtPaintEngine::Save() { FPainter.save(); }
void TQtPaintEngine::Restore() { FPainter.restore(); }
void TQtPaintEngine::IntersectClip(const TRect& r) { FPainter.setClipRect(ToQRect(r), Qt::IntersectClip); }
void TQtPaintEngine::Translate(int dx, int dy) { FPainter.translate(dx, dy); }
