/*
 * Finds the Qt widget behind a windowed control and the control behind a widget, and converts
 * fonts and bitmaps between the framework and Qt. Controls and widgets are linked through the
 * widget property that ControlOfWidget reads. Bitmaps are copied pixel by pixel in both
 * directions.
 */
#include <kelhead/platform/QtInterop.h>

#include <kelhead/controls/WinControl.h>
#include <kelhead/platform/FontPixels_p.h>
#include <kelhead/platform/HostWidget_p.h>
#include <kelhead/platform/QtNativeWindow_p.h>

#include <QWidget>

namespace kelhead {

QWidget* NativeWidget(TWinControl& control) {
  // A handle that is not a Qt native window casts to nullptr, so the result is nullptr too.
  auto* window = dynamic_cast<TQtNativeWindow*>(&control.Handle());
  return window ? window->Widget() : nullptr;
}

TWinControl* ControlOfWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  // A widget with no such property gives an empty variant, whose pointer value is nullptr.
  return static_cast<TWinControl*>(widget->property(ControlProperty).value<void*>());
}

QFont ToQFont(const TFont& font) {
  QFont f(ToQString(font.Name()));
  f.setPixelSize(FontPixelHeight(font.Height()));
  f.setBold(font.Style() & FontStyleBit(fsBold));
  f.setItalic(font.Style() & FontStyleBit(fsItalic));
  f.setUnderline(font.Style() & FontStyleBit(fsUnderline));
  f.setStrikeOut(font.Style() & FontStyleBit(fsStrikeOut));
  f.setKerning(false);
  return f;
}

QImage ToQImage(const TBitmap& bitmap, bool applyTransparency) {
  if (bitmap.Empty()) return {};
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  const std::uint32_t* src = bitmap.Pixels().data();
  const std::uint32_t key = ColorToPixel(ColorToRGB(bitmap.TransparentColor()));
  // A picture with an alpha channel keeps it; any other leaves out its key.
  const bool keepAlpha = applyTransparency && bitmap.HasAlpha();
  const bool leaveOutKey = applyTransparency && !bitmap.HasAlpha();
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const std::uint32_t stored = src[std::size_t(y) * bitmap.Width() + x];
      // Unless alpha is kept, the top byte is forced to 0xFF, so the stored alpha is ignored and
      // the key test below sees opaque pixels.
      const std::uint32_t p = keepAlpha ? stored : stored | 0xFF000000u;
      // A pixel matching the key becomes 0, fully transparent black.
      line[x] = (leaveOutKey && p == key) ? 0u : p;
    }
  }
  return image;
}

TBitmap FromQImage(const QImage& source) {
  // RGB32 drops the source's alpha, so every pixel comes back opaque.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  TBitmap bitmap;
  bitmap.SetSize(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) bitmap.SetPixel(x, y, PixelToColor(line[x]));
  }
  return bitmap;
}

}  // namespace kelhead
