#pragma once
// The colour, font and picture-file dialogs behind the standard editors' Edit, on Qt.

class QWidget;

namespace kelhead {

// Installs dialogs parented to parent (which must outlive their use).
void InstallQtEditorDialogs(QWidget* parent);

}  // namespace kelhead
