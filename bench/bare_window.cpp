// A bare Qt window of the demo's size, shown until its first painted frame;
// the floor for the demo's start-up time and memory.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

void ReportMemory() {
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "VmRSS:", 6) == 0) std::fprintf(stderr, "first frame %s", line);
    std::fclose(status);
  }
}

class TBareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(192, 192, 192));
    if (!FPainted) {
      FPainted = true;
      ReportMemory();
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
