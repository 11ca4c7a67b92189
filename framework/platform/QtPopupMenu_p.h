#pragma once
// A pop-up menu shown as a Qt menu. Framework-internal.

#include "core/Types.h"

class TPopupMenu;

// Builds the menu from its items, shows it at the screen point and returns
// when it closes; a chosen item's click runs before that.
void ExecQtPopupMenu(TPopupMenu& menu, TPoint at);
