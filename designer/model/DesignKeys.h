#pragma once
// What the keyboard does to the selected control on the design surface:
//
//   key            effect
//   arrow          moves it 1 pixel
//   Shift+arrow    resizes it 1 pixel at the right or bottom edge (never below 0)
//   Ctrl+arrow     moves it to the next grid line that way
//   Delete         deletes it with the controls placed on it (never the form)
//
// With several selected, each of them.

#include <kelhead/controls/WinControl.h>

#include <vector>

namespace kelhead {

enum class TArrow : std::uint8_t { Left, Right, Up, Down };

constexpr int DefaultDesignGrid = 8;

// The control's bounds rectangle (BoundsRect) after an arrow key.
TRect NudgedBounds(const TRect& bounds, TArrow arrow, bool shift, bool ctrl, int grid = DefaultDesignGrid);
// Deletes control and, first, every control placed on it, whoever owns them.
void DeleteDesigned(TControl* control);
// Deletes each component of a selection: controls with what is placed on
// them, pop-up menus and menu items with the items under them, other
// components alone. A control inside another selected one goes with it.
void DeleteDesigned(const std::vector<TComponent*>& components);

}  // namespace kelhead
