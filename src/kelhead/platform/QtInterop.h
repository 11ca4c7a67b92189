#pragma once
// For code that mixes its own Qt widgets with the framework's (a designer, a
// test driving windows): the Qt widget behind a windowed control, and the
// conversions between the framework's values and Qt's.

#include <kelhead/core/Types.h>
#include <kelhead/graphics/Bitmap.h>
#include <kelhead/graphics/Font.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <string>

class QWidget;

namespace kelhead {

class TWinControl;

// The widget standing for the control's native window, created on first use.
QWidget* NativeWidget(TWinControl& control);
// The control a widget stands for; nullptr for widgets of one's own.
TWinControl* ControlOfWidget(const QWidget* widget);

inline QColor ToQColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
// Texts are UTF-8 on our side and UTF-16 on the toolkit's; they change here only.
inline QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string FromQString(const QString& s) { return s.toStdString(); }
// File names stay in the file system's own bytes (UTF-8 on today's systems),
// so a name that is not valid UTF-8 still opens.
inline QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
inline std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

QFont ToQFont(const TFont& font);
// The bitmap as an image (not premultiplied), opaque unless asked for its
// transparency: then a picture with an alpha channel keeps it, and in any
// other the pixels of the transparent colour get alpha 0.
QImage ToQImage(const TBitmap& bitmap, bool applyTransparency);
TBitmap FromQImage(const QImage& image);

}  // namespace kelhead
