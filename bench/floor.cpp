/*
 * Paints a title bar with plain QPainter calls: a navy-to-white horizontal gradient over the whole
 * image, a grey one-pixel frame, the glyph at (5, 1), a white caption on the left and a smaller
 * black subcaption right-aligned, each centred vertically.
 */
#include "floor.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace kelhead {

void PaintTitleBarFloor(QImage& target, const QImage& glyph) {
  QPainter p(&target);
  // Logical size: on a scaled image the painter works in logical pixels.
  const int width = int(target.deviceIndependentSize().width());
  const int height = int(target.deviceIndependentSize().height());
  QLinearGradient gradient(0, 0, width, 0);
  gradient.setColorAt(0, QColor(0, 0, 128));
  gradient.setColorAt(1, QColor(255, 255, 255));
  p.fillRect(QRect(0, 0, width, height), gradient);
  p.setPen(QColor(128, 128, 128));
  // The frame is drawn one pixel short in both directions so its right and bottom edges stay
  // inside the image.
  p.drawRect(0, 0, width - 1, height - 1);
  p.drawImage(5, 1, glyph);
  // Both fonts are built once per process, so repeated calls pay no font construction.
  static const QFont caption = [] {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(16);
    return f;
  }();
  static const QFont sub = [] {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    return f;
  }();
  p.setFont(caption);
  p.setPen(Qt::white);
  p.drawText(QRect(28, 0, 250, height), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TKelHeadLabel"));
  p.setFont(sub);
  p.setPen(Qt::black);
  // The right-aligned text ends 8 pixels before the right edge.
  p.drawText(QRect(0, 0, width - 8, height), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Demonstration..."));
}

}  // namespace kelhead
