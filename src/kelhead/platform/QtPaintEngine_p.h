#pragma once
// A canvas's paint engine on a Qt painter: a window's paint event, an
// off-screen image. Framework-internal.

#include <kelhead/graphics/PaintEngine.h>

class QPainter;

namespace kelhead {

class TQtPaintEngine : public TPaintEngine {
 public:
  explicit TQtPaintEngine(QPainter& painter) : FPainter(painter) {}

  void FillRect(const TRect& r, TColor rgb) override;
  void DrawBitmap(const TRect& r, const TBitmap& bitmap, const TRect& source, bool transparent,
                  TSampling sampling) override;
  double DeviceScale() const override;
  void DrawText(TFontFace& face, int x, int baseline, std::string_view text, bool rightToLeft, TColor rgb) override;
  void Save() override;
  void Restore() override;
  void IntersectClip(const TRect& r) override;
  void Translate(int dx, int dy) override;

 private:
  QPainter& FPainter;
};

}  // namespace kelhead
