#pragma once
// Writing a picture to an image file, for tools that have no window system
// headers of their own.

#include <string>

#include "graphics/Bitmap.h"

// Writes the bitmap as a PNG file (opaque RGB). Raises EInvalidOperation when
// the bitmap is empty or the file cannot be written.
void SaveBitmapToPng(const TBitmap& bitmap, const std::string& path);
