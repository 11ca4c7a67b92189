/*
 * Draws on a QPainter that BeginPaint lends and EndPaint takes back; with no painter, drawing
 * calls return without drawing but still update state such as the pen position. TCanvasState
 * caches two things. One is the realised font, rebuilt when the font's version changes. The other
 * is the last bitmap converted for transparent drawing, keyed by address and version. The helpers
 * convert framework fonts, bitmaps and "&" prefixed captions into the forms Qt draws. Text is
 * measured with the realised font's line metrics and placed so its baseline sits that line ascent
 * below the top.
 */
#include "graphics/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/FontCache_p.h"
#include "controls/Forms.h"
#include "platform/QtBridge_p.h"
#include "core/UnicodeText.h"

struct TCanvasState {
  // All bits set never equals a real version here, so the first State() call always realises the
  // font.
  std::uint64_t FontVersion = ~std::uint64_t{0};
  std::shared_ptr<TRealFont> Real;
  // Last transparent image made from a bitmap, reused while it is unchanged.
  const TBitmap* ImageSource = nullptr;
  std::uint64_t ImageVersion = 0;
  QImage Image;
};

QFont ToQFont(const TFont& font) {
  QFont f(ToQString(font.Name()));
  const int h = font.Height();
  // A zero height means 11 px. The sign is dropped, so -13 and 13 both give 13 px, clamped to
  // 1..4096.
  f.setPixelSize(std::max(1, std::min(std::abs(h == 0 ? 11 : h), 4096)));
  f.setBold(font.Style() & FontStyleBit(fsBold));
  f.setItalic(font.Style() & FontStyleBit(fsItalic));
  f.setUnderline(font.Style() & FontStyleBit(fsUnderline));
  f.setStrikeOut(font.Style() & FontStyleBit(fsStrikeOut));
  // Kerning off lets widths of pieces of a text be summed to the width of the whole.
  f.setKerning(false);
  return f;
}

QImage ToQImage(const TBitmap& bitmap, bool applyTransparency) {
  if (bitmap.Empty()) return {};
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  const std::uint32_t* src = bitmap.Pixels().data();
  const std::uint32_t key = ColorToPixel(ColorToRGB(bitmap.TransparentColor()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Alpha is forced opaque first, so only the colour bits take part in the key comparison
      // below.
      const std::uint32_t p = src[std::size_t(y) * bitmap.Width() + x] | 0xFF000000u;
      // A pixel equal to the key becomes fully transparent (0); all others stay opaque.
      line[x] = (applyTransparency && p == key) ? 0u : p;
    }
  }
  return image;
}

TBitmap FromQImage(const QImage& source) {
  // Converting to RGB32 drops any alpha, so the bitmap gets only colours.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  TBitmap bitmap;
  bitmap.SetSize(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) bitmap.SetPixel(x, y, PixelToColor(line[x]));
  }
  return bitmap;
}

// "&&" shows one "&", and "&x" shows x and marks it for underlining, but only the first such mark
// counts. For example, "Sa&ve && E&xit" shows "Save & Exit" with Underline 2 ('v'). UnderlineEnd
// spans the whole grapheme that starts there.
TPrefixedText ResolvePrefix(std::string_view text) {
  TPrefixedText out;
  out.Shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      // Underline is the byte offset in Shown where the marked character lands.
      if (text[i] != '&' && out.Underline < 0) out.Underline = static_cast<int>(out.Shown.size());
    } else if (text[i] == '&') {
      continue;  // a trailing "&" shows nothing
    }
    out.Shown.push_back(text[i]);
  }
  if (out.Underline >= 0) out.UnderlineEnd = int(NextGraphemeBoundary(out.Shown, std::size_t(out.Underline)));
  return out;
}

TCanvas::TCanvas() : FState(std::make_unique<TCanvasState>()) {}
TCanvas::~TCanvas() = default;

TCanvasState& TCanvas::State() {
  // A missing font is realised too, not just a changed one.
  if (FState->FontVersion != FFont.Version() || !FState->Real) {
    EnsureWindowSystem();  // fonts need the window system, even before Initialize
    FState->Real = RealizeFont(FFont);
    FState->FontVersion = FFont.Version();
  }
  return *FState;
}

void TCanvas::BeginPaint(QPainter* painter) { FPainter = painter; }
void TCanvas::EndPaint() { FPainter = nullptr; }

void TCanvas::FillRect(const TRect& r) {
  RequireHandle();
  if (!FPainter || r.IsEmpty()) return;
  FPainter->fillRect(ToQRect(r), ToQColor(FBrushColor));
}

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

// The pen moves to the end point even when nothing is drawn.
void TCanvas::LineTo(int x, int y) {
  RequireHandle();
  const TPoint from = FPenPos;
  FPenPos = {x, y};
  if (!FPainter) return;
  const QColor color = ToQColor(FPenColor);
  // The end point is left out, as the raster rule wants.
  if (from.Y == y) {
    // Going from x=2 to x=6 fills x 2..5. Going from 6 to 2 fills 3..6. The start is always drawn
    // and the end never is.
    if (from.X < x) FPainter->fillRect(QRect(from.X, y, x - from.X, 1), color);
    else if (from.X > x) FPainter->fillRect(QRect(x + 1, y, from.X - x, 1), color);
    return;
  }
  if (from.X == x) {
    if (from.Y < y) FPainter->fillRect(QRect(x, from.Y, 1, y - from.Y), color);
    else FPainter->fillRect(QRect(x, y + 1, 1, from.Y - y), color);
    return;
  }
  // Bresenham for slanted lines, stopping before the end point.
  int x0 = from.X, y0 = from.Y;
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  // The loop stops on reaching the end point, so the end pixel is never filled.
  while (x0 != x || y0 != y) {
    FPainter->fillRect(QRect(x0, y0, 1, 1), color);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  StretchDraw(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap);
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  StretchDraw(r, bitmap, {0, 0, bitmap.Width(), bitmap.Height()}, bitmap.Transparent());
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap, const TRect& source, bool transparent) {
  RequireHandle();
  if (!FPainter || r.IsEmpty() || bitmap.Empty() || source.IsEmpty()) return;
  // The converted image is kept while the bitmap is unchanged (versions are unique).
  TCanvasState& s = *FState;
  // A null Image means no image has been converted yet.
  if (s.ImageSource != &bitmap || s.ImageVersion != bitmap.Version() || s.Image.isNull()) {
    s.Image = ToQImage(bitmap, true);
    s.ImageSource = &bitmap;
    s.ImageVersion = bitmap.Version();
  }
  // The source rectangle is clipped to the bitmap, and a rectangle wholly outside it draws
  // nothing.
  const QRect from = ToQRect(source).intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
  if (from.isEmpty()) return;
  FPainter->save();
  // Smoothing is off, so scaled bitmaps repeat pixels instead of blending them.
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (transparent) {
    FPainter->drawImage(ToQRect(r), s.Image, from);
  } else {
    // The opaque path converts the bitmap anew on every call. Only the keyed image is cached.
    const QImage opaque = ToQImage(bitmap, false);
    FPainter->drawImage(ToQRect(r), opaque, from);
  }
  FPainter->restore();
}

int TCanvas::TextWidth(std::string_view text) { return TextExtent(text).X; }
int TCanvas::TextHeight(std::string_view text) { return TextExtent(text).Y; }

TPoint TCanvas::TextExtent(std::string_view text) {
  RequireHandle();
  TRealFont& font = *State().Real;
  // The height is the font's line height whatever the text holds.
  return {font.Width(text), font.Line().Height()};
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  TRect r{x, y, x + TextWidth(text), y + TextHeight(text)};
  DrawText(text, r, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
}

int TCanvas::DrawText(std::string_view text, TRect& r, unsigned format) {
  RequireHandle();
  TRealFont& font = *State().Real;
  TPrefixedText shown;
  if (format & DT_NOPREFIX) shown.Shown.assign(text);
  else shown = ResolvePrefix(text);
  // An empty text measures as one space.
  const std::string_view measured = shown.Shown.empty() ? std::string_view(" ") : std::string_view(shown.Shown);
  const int width = font.Width(measured);
  const int height = font.Line().Height();
  // DT_CALCRECT only sizes r from its top-left and draws nothing.
  if (format & DT_CALCRECT) {
    r.Right = r.Left + width;
    r.Bottom = r.Top + height;
    return height;
  }
  // Empty text still returns the line height, measured as one space above.
  if (!FPainter || shown.Shown.empty()) return height;

  int x = r.Left;
  // For example, r from 0 to 100 with text 40 wide gives x = 30. Text wider than r starts left of
  // r.
  if (format & DT_CENTER) x = r.Left + (r.Width() - width) / 2;
  else if (format & DT_RIGHT) x = r.Right - width;
  int y = r.Top;
  if (format & DT_SINGLELINE) {
    // Vertical alignment applies only to single-line text.
    if (format & DT_VCENTER) y = r.Top + (r.Height() - height) / 2;
    else if (format & DT_BOTTOM) y = r.Bottom - height;
  }

  FPainter->save();
  if (!(format & DT_NOCLIP)) FPainter->setClipRect(ToQRect(r), Qt::IntersectClip);
  // The opaque background covers the text's own extent, not the whole of r.
  if (FBkMode == OPAQUE) FPainter->fillRect(QRect(x, y, width, height), ToQColor(FBrushColor));
  FPainter->setFont(font.Font());
  FPainter->setPen(ToQColor(FFont.Color()));
  // A laid-out text is placed by its top, which sits Qt's ascent above the baseline.
  const int baseline = y + font.Line().Ascent;
  const bool rightToLeft = format & DT_RTLREADING;
  FPainter->drawStaticText(QPoint(x, baseline - font.Metrics().ascent()), font.Layout(shown.Shown, rightToLeft));
  if (shown.Underline >= 0) {
    const auto [from, to] =
        font.Span(shown.Shown, std::size_t(shown.Underline), std::size_t(shown.UnderlineEnd), rightToLeft);
    // The underline sits at least 1 px below the baseline and is at least 1 px thick.
    const int lineY = baseline + std::max(1, font.Metrics().underlinePos());
    FPainter->fillRect(QRect(x + from, lineY, to - from, std::max(1, font.Metrics().lineWidth())),
                       ToQColor(FFont.Color()));
  }
  FPainter->restore();
  return height;
}
