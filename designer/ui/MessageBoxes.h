#pragma once
// The designer's questions and notices, shaped like QMessageBox's own: each
// box belongs to the window given (placed over it and kept above it), keeps
// the keyboard while it is open, and is wide enough for its whole title.

#include <QMessageBox>

namespace kelhead {

QMessageBox::StandardButton Question(QWidget* owner, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton preferred = QMessageBox::NoButton);
void Critical(QWidget* owner, const QString& title, const QString& text);
void Warning(QWidget* owner, const QString& title, const QString& text);

}  // namespace kelhead
