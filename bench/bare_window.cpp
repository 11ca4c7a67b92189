// A bare Qt window of the demo's size that draws one gradient and one text,
// shown until its first painted frame; the floor for the demo's start-up time
// and memory.

#include "FirstFrameReport.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class TBareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(0, 0, 128));
    gradient.setColorAt(1, QColor(255, 255, 255));
    painter.fillRect(rect(), gradient);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Bare window"));
    if (!FPainted) {
      FPainted = true;
      ReportFirstFrameMemory();
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
  }

 private:
  bool FPainted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TBareWindow window;
  window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  window.resize(355, 150);
  window.show();
  return app.exec();
}
