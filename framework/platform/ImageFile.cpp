/*
 * Writes a bitmap as an opaque RGB PNG through Qt. Its key colour is not applied.
 * EInvalidOperation names the path on failure.
 */
#include "platform/ImageFile.h"

#include <QImage>
#include <QImageWriter>

#include "platform/QtInterop.h"

void SaveBitmapToPng(const TBitmap& bitmap, const std::string& path) {
  if (bitmap.Empty()) throw EInvalidOperation("cannot save an empty picture to " + path);
  const QImage image = ToQImage(bitmap, false).convertToFormat(QImage::Format_RGB32);
  QImageWriter writer(PathToQString(path), "png");
  if (!writer.write(image)) throw EInvalidOperation("cannot write " + path + ": " + FromQString(writer.errorString()));
}
