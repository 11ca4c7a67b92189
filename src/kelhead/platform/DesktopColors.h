#pragma once
// System colours taken from the desktop's palette instead of the classic
// scheme: each system colour maps to the palette role that plays its part
// (clBtnFace to the button colour, clWindowText to the window text, ...).

#include <kelhead/graphics/ColorScheme.h>

namespace kelhead {

// Switches every window to the desktop's palette, light or dark, now and
// whenever the desktop changes it while the program runs (all windows
// repaint). Needs the window system.
void UseDesktopColors();

// A fixed dark palette's colours, for renders and tests that must not depend
// on the desktop. UseDarkColors also gives the toolkit's own widgets (edit
// boxes, menus, dialogs) the same palette.
TSystemColors DarkSystemColors();
void UseDarkColors();

// "classic" (the default), "desktop" or "dark", as KELHEAD_COLORS and the
// tools' --colors take them; false for any other name.
bool UseColorScheme(const char* name);

}  // namespace kelhead
