#include <kelhead/platform/QtPaintEngine_p.h>

#include <kelhead/platform/FontCache_p.h>
#include <kelhead/platform/QtInterop.h>

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>

namespace kelhead {

namespace {

// Bitmaps converted to transparent images, kept while the bitmap is unchanged
// (a bitmap's version is unique to its content). A few recent ones are
// enough: the glyphs of the controls painted in one frame.
constexpr std::size_t RememberedImages = 16;

// How much wider an emboldened stroke grows, as a share of the size in
// device pixels (a bold face's stems are about that much wider than its
// regular ones).
constexpr double BoldWidening = 0.075;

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

void TQtPaintEngine::DrawBitmap(const TRect& r, const TBitmap& bitmap, const TRect& source, bool transparent,
                                TSampling sampling) {
  const QRect from = ToQRect(source).intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
  if (from.isEmpty()) return;
  FPainter.save();
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, sampling == TSampling::Smooth);
  if (transparent)
    FPainter.drawImage(ToQRect(r), TransparentImageOf(bitmap), from);
  else
    FPainter.drawImage(ToQRect(r), ToQImage(bitmap, false), from);
  FPainter.restore();
}

double TQtPaintEngine::DeviceScale() const { return FPainter.deviceTransform().m22(); }

void TQtPaintEngine::DrawText(TFontFace& face, int x, int baseline, std::string_view text, bool rightToLeft,
                              TColor rgb) {
  // Every face comes from this layer's RealizeFont.
  auto& font = static_cast<TRealFont&>(face);
  FPainter.setPen(ToQColor(rgb));
  // Device pixels per logical one (the painter itself only ever moves).
  const qreal scale = FPainter.deviceTransform().m22();
  const TFontDrawing& drawing = font.Drawing();
  // A face's bitmaps are drawn at the size they were drawn for; elsewhere its
  // outlines draw, laid out anew for the device.
  const bool strikes = drawing.FromStrikes && scale == 1.0;
  const bool embolden = !strikes && font.Emboldens();
  // Outlines standing in for the bitmaps that measured the text may come out
  // a little wider or narrower: a text starts where its reading starts,
  // right-to-left text at its right end.
  const bool fromRight = rightToLeft && drawing.FromStrikes && !strikes;
  auto start = [&](qreal width) { return fromRight ? x + font.Width(text) - width : qreal(x); };
  if (!embolden && !(strikes && font.Glyphs(text, rightToLeft).Fallback)) {
    // A laid-out text is placed by its top, which sits Qt's ascent above the baseline.
    const QStaticText& layout = font.Layout(text, rightToLeft, !strikes);
    FPainter.setFont(strikes ? font.Font() : font.Outline());
    const int left = fromRight ? int(std::lround(start(layout.size().width()))) : x;
    FPainter.drawStaticText(QPoint(left, baseline - font.LayoutAscent(!strikes)), layout);
    return;
  }
  // Glyph by glyph: beside the face's bitmaps, fallback faces smoothed; a
  // bold whose outlines are light struck again a device pixel over for each
  // pixel it widens.
  const TGlyphLine& line = font.Glyphs(text, rightToLeft, !strikes);
  const QPointF origin(start(line.Width), baseline);
  const int widen = embolden ? std::max(1, int(std::lround(font.Font().pixelSize() * scale * BoldWidening))) : 0;
  for (QGlyphRun run : line.Runs) {
    const bool own = font.IsOwnRun(run);
    if (strikes && !own) run.setRawFont(font.Smoothed(run.rawFont()));
    FPainter.drawGlyphRun(origin, run);
    if (!embolden || !own) continue;
    run.setUnderline(false);
    run.setOverline(false);
    run.setStrikeOut(false);
    for (int i = 1; i <= widen; ++i) FPainter.drawGlyphRun(origin + QPointF(i / scale, 0), run);
  }
}

void TQtPaintEngine::Save() { FPainter.save(); }
void TQtPaintEngine::Restore() { FPainter.restore(); }
void TQtPaintEngine::IntersectClip(const TRect& r) { FPainter.setClipRect(ToQRect(r), Qt::IntersectClip); }
void TQtPaintEngine::Translate(int dx, int dy) { FPainter.translate(dx, dy); }

}  // namespace kelhead
