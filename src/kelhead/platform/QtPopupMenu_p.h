#pragma once
// A pop-up menu shown as a Qt menu. Framework-internal.

#include <kelhead/controls/WindowSystem.h>
#include <kelhead/core/Types.h>

namespace kelhead {

class TPopupMenu;

// Builds the menu from its items, shows it at the screen point and returns
// when it closes; a chosen item's click runs before that. Opened for the
// keyboard, its first item that can be chosen is active from the start.
void ExecQtPopupMenu(TPopupMenu& menu, TPoint at, TMenuCause cause);

}  // namespace kelhead
