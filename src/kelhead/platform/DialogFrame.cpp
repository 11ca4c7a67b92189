#include <kelhead/platform/DialogFrame.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/QtInterop.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QShortcut>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

#include <vector>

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

namespace {

// Keys that answer a dialog, as they do while it has the keyboard.
constexpr Qt::Key AnsweringKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};

// Shortcuts that pass the answering keys on to the dialog while a window it
// blocks has the keyboard: the toolkit drops every key sent to a blocked
// window, so without them the keyboard would answer nothing at all.
std::vector<QShortcut*> AnswerFromBlockedWindows(QWidget& dialog) {
  std::vector<QShortcut*> shortcuts;
  for (Qt::Key key : AnsweringKeys) {
    auto* shortcut = new QShortcut(QKeySequence(key), &dialog);
    shortcut->setContext(Qt::ApplicationShortcut);
    shortcut->setEnabled(false);
    shortcuts.push_back(shortcut);
  }
  for (std::size_t i = 0; i < shortcuts.size(); ++i) {
    QObject::connect(shortcuts[i], &QShortcut::activated, &dialog, [&dialog, shortcuts, key = AnsweringKeys[i]] {
      // Off while the key is passed on: the toolkit looks for shortcuts in
      // every key press it delivers, this one too.
      for (QShortcut* shortcut : shortcuts) shortcut->setEnabled(false);
      QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      // A key that did not answer it (Escape without an escape button) leaves
      // the dialog open and the keys still passed on.
      if (dialog.isVisible() && QApplication::activeModalWidget() == &dialog)
        for (QShortcut* shortcut : shortcuts) shortcut->setEnabled(true);
    });
  }
  return shortcuts;
}

// Gives the activation back to the dialog while it is the modal one on top.
void KeepActiveWhileModal(QWidget& dialog) {
  const std::vector<QShortcut*> answering = AnswerFromBlockedWindows(dialog);
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &dialog, [&dialog, answering](QWindow* focus) {
    QWindow* own = dialog.windowHandle();
    bool blockedHasKeyboard = focus && own && focus != own && QApplication::activeModalWidget() == &dialog;
    // Its own pop-ups and the dialogs it opens stay where they are.
    for (QWindow* w = focus; blockedHasKeyboard && w; w = w->transientParent())
      if (w == own) blockedHasKeyboard = false;
    for (QShortcut* shortcut : answering) shortcut->setEnabled(blockedHasKeyboard);
    if (!blockedHasKeyboard) return;
    QTimer::singleShot(0, &dialog, [&dialog] {
      if (QApplication::activeModalWidget() != &dialog) return;
      dialog.raise();
      dialog.activateWindow();
    });
  });
}

// Holds the box at the width its frame needs to show the whole title.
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

}  // namespace

void FrameMessageBox(QMessageBox& box) {
  RoomForTitle(box);
  KeepActiveWhileModal(box);
}

}  // namespace kelhead
