#pragma once
// The colour, font and picture-file dialogs behind the standard editors' Edit, on Qt.

class QWidget;

// Installs dialogs parented to parent (which must outlive their use).
void InstallQtEditorDialogs(QWidget* parent);
