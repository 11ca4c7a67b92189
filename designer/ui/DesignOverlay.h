#pragma once
// Drawn over the whole form, transparent for the mouse: the icons of
// components without bounds, the selection's frames and a rubber band.

#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;
class QPaintEvent;

namespace kelhead {

class TDesignOverlay : public QWidget {
 public:
  struct TFrame {
    QRect Rect;
    bool Handles;  // the eight handles of a lone selection, else corner marks
  };
  struct TIcon {
    QRect Rect;
    QRect NameRect;  // where its name is written
    QString Name;
    bool Selected;
  };

  explicit TDesignOverlay(QWidget* parent);
  // What to draw from now on; only what changed is drawn again.
  void SetContents(std::vector<TFrame> frames, std::vector<TIcon> icons, QRect band);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // Where an icon's name goes: centred below it, wider than the icon, and
  // moved in from the form's edges, which would cut it.
  QRect NameRect(const TIcon& icon) const;
  void PaintIcon(QPainter& p, const TIcon& icon) const;
  static void PaintFrame(QPainter& p, const TFrame& frame);

  // Where the overlay draws: each frame's outline with its handles, each
  // icon with its name below, the band's outline.
  QRegion Covered() const;

  std::vector<TFrame> FFrames;
  std::vector<TIcon> FIcons;
  QRect FBand;
};

}  // namespace kelhead
