#include "floor.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

void PaintTitleBarFloor(QImage& target, const QImage& glyph) {
  QPainter p(&target);
  QLinearGradient gradient(0, 0, target.width(), 0);
  gradient.setColorAt(0, QColor(0, 0, 128));
  gradient.setColorAt(1, QColor(255, 255, 255));
  p.fillRect(target.rect(), gradient);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(0, 0, target.width() - 1, target.height() - 1);
  p.drawImage(5, 1, glyph);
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
  p.drawText(QRect(28, 0, 250, target.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TKelHeadLabel"));
  p.setFont(sub);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, target.width() - 8, target.height()), Qt::AlignVCenter | Qt::AlignRight,
             QStringLiteral("Demonstration..."));
}
