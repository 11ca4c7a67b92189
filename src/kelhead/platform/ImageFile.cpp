/*
 * Moves pictures between framework types and Qt's image reader and writer. A bitmap is written as
 * opaque PNG. A file is size-checked from its header, then decoded, converted to non-premultiplied
 * ARGB and copied out.
 */
#include <kelhead/platform/ImageFile.h>

#include <kelhead/platform/QtInterop.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <stdexcept>

namespace kelhead {

void SaveBitmapToPng(const TBitmap& bitmap, const std::string& path) {
  if (bitmap.Empty()) throw EInvalidOperation("cannot save an empty picture to " + path);
  const QImage image = ToQImage(bitmap, false).convertToFormat(QImage::Format_RGB32);
  QImageWriter writer(PathToQString(path), "png");
  if (!writer.write(image)) throw EInvalidOperation("cannot write " + path + ": " + FromQString(writer.errorString()));
}

TArgbImage ReadImageFile(const std::string& path) {
  QImageReader reader(PathToQString(path));
  const QSize size = reader.size();
  // Only a size the reader reports without decoding is checked. The area is multiplied in 64 bits,
  // since 50000 × 50000 already overflows a 32-bit int.
  if (size.isValid() && (size.width() > MaxBmpSide || size.height() > MaxBmpSide ||
                         std::int64_t(size.width()) * size.height() > MaxBmpPixels))
    throw std::runtime_error(path + ": a picture of " + std::to_string(size.width()) + " x " +
                             std::to_string(size.height()) + " pixels is too large");
  const QImage read = reader.read();
  if (read.isNull()) throw std::runtime_error(path + ": " + FromQString(reader.errorString()));
  // Not premultiplied: each pixel keeps its colour exactly, whatever its alpha.
  const QImage image = read.convertToFormat(QImage::Format_ARGB32);
  // Rows are appended top to bottom, each width pixels long, so Pixels ends holding width × height
  // values in row order.
  TArgbImage picture{image.width(), image.height(), {}};
  picture.Pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    picture.Pixels.insert(picture.Pixels.end(), row, row + image.width());
  }
  return picture;
}

}  // namespace kelhead
