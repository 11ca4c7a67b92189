/*
 * Three modal message boxes built one way: Question returns the clicked button, while Critical and
 * Warning offer only Ok and ignore the result. Run builds the box on the stack, sets the default
 * button unless NoButton is asked for, hands the box to FrameMessageBox and only then runs it.
 */
#include "MessageBoxes.h"

#include <kelhead/platform/DialogFrame.h>

namespace kelhead {

namespace {

QMessageBox::StandardButton Run(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preferred) {
  QMessageBox box(icon, title, text, buttons, owner);
  if (preferred != QMessageBox::NoButton) box.setDefaultButton(preferred);
  FrameMessageBox(box);
  // With standard buttons, exec returns the clicked button's StandardButton value, so a plain cast
  // gives the result.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QMessageBox::StandardButton Question(QWidget* owner, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preferred) {
  return Run(owner, QMessageBox::Question, title, text, buttons, preferred);
}

void Critical(QWidget* owner, const QString& title, const QString& text) {
  Run(owner, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Warning(QWidget* owner, const QString& title, const QString& text) {
  Run(owner, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace kelhead
