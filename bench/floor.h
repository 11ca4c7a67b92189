#pragma once
// The floor a header label is measured against: the same pixels drawn with
// plain Qt calls (one gradient fill, two text draws, the glyph drawn once).

class QImage;

namespace kelhead {

void PaintTitleBarFloor(QImage& target, const QImage& glyph);

}  // namespace kelhead
