#include <kelhead/platform/DialogFrame.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/QtInterop.h>

namespace kelhead {

QWidget* DialogOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  TForm* main = Application()->MainForm();
  if (main && main->HandleAllocated()) {
    QWidget* window = NativeWidget(*main)->window();
    if (window->isVisible()) return window;
  }
  return nullptr;
}

void KeepActiveWhileModal(QWidget& dialog) {
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &dialog, [&dialog](QWindow* focus) {
    QWindow* own = dialog.windowHandle();
    if (!focus || !own || focus == own || QApplication::activeModalWidget() != &dialog) return;
    // Its own pop-ups and the dialogs it opens stay where they are.
    for (QWindow* w = focus; w; w = w->transientParent())
      if (w == own) return;
    QTimer::singleShot(0, &dialog, [&dialog] {
      if (QApplication::activeModalWidget() != &dialog) return;
      dialog.raise();
      dialog.activateWindow();
    });
  });
}

void RoomForTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  // A frame draws its title in the desktop's title font (or the system's,
  // which a program's own smaller font does not change), often bold, beside
  // an icon, up to three buttons and its padding.
  QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  const QFont programFont = QApplication::font("QMdiSubWindowTitleBar");
  if (programFont.pointSizeF() > titleFont.pointSizeF()) titleFont = programFont;
  titleFont.setBold(true);
  const QFontMetrics metrics(titleFont);
  const int beside = 5 * (metrics.height() + 12);
  const int needed = metrics.horizontalAdvance(box.windowTitle()) + beside;
  // A row of its own that holds the layout, and so the box, at that width.
  grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

}  // namespace kelhead
