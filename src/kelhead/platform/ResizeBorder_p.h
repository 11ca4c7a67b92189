#pragma once
// The band along the inside of a top-level window's edges that resizes the
// window from there. Framework-internal.

#include <QObject>
#include <QPoint>

class QWidget;

namespace kelhead {

// Watches the pointer over a top-level window and every widget on it: within
// the band it shows the resize cursor of that edge or corner, and a left
// press there resizes the window (ResizeWindowFrom) instead of reaching the
// widget beneath. Inert while the window is maximised, minimised, full
// screen, hidden, or not a window of its own. Lives as long as the window.
class TResizeBorder : public QObject {
 public:
  TResizeBorder(QWidget& window, int logicalPixels);
  ~TResizeBorder() override;
  TResizeBorder(const TResizeBorder&) = delete;
  TResizeBorder& operator=(const TResizeBorder&) = delete;

  void SetWidth(int logicalPixels) { FWidth = logicalPixels; }
  // The edges whose band holds the screen point (none outside the bands, or
  // while the band is inert).
  Qt::Edges EdgesAt(QPoint global) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Active() const;
  void ShowCursorFor(Qt::Edges edges);

  QWidget& FWindow;
  int FWidth;
  // The edges whose cursor shows now (none: the widgets' own cursors show).
  Qt::Edges FCursorEdges;
  // A press taken for a resize: its button's motion and release are the
  // resize's too, not the widget's.
  bool FPressTaken = false;
};

}  // namespace kelhead
