#pragma once
// Reading and writing pictures in the image formats the window system knows
// (PNG and others), for tools that have no window system headers of their own.

#include <kelhead/graphics/AlphaKey.h>
#include <kelhead/graphics/Bitmap.h>

#include <string>

namespace kelhead {

// Writes the bitmap as a PNG file (opaque RGB). Raises EInvalidOperation when
// the bitmap is empty or the file cannot be written.
void SaveBitmapToPng(const TBitmap& bitmap, const std::string& path);

// Reads a picture file of any format the window system reads, with its alpha
// channel. A picture larger than a bitmap may be (MaxBmpSide, MaxBmpPixels)
// is refused before it is decoded. Raises std::runtime_error naming the path
// and the reason.
TArgbImage ReadImageFile(const std::string& path);

}  // namespace kelhead
