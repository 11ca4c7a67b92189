/*
 * Writes a bitmap as a PNG file converted to 32-bit RGB; an empty bitmap or a failed write throws
 * EInvalidOperation naming the path.
 */
#include "ImageFile.h"

#include <QImage>

#include "QtBridge.h"

void SaveBitmapToPng(const TBitmap& bitmap, const std::string& path) {
  if (bitmap.Empty()) throw EInvalidOperation("cannot save an empty picture to " + path);
  const QImage image = ToQImage(bitmap, false).convertToFormat(QImage::Format_RGB32);
  if (!image.save(PathToQString(path), "PNG")) throw EInvalidOperation("cannot write " + path);
}
