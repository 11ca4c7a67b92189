#pragma once
// Where the designer's clicks land and where its selection frame goes, in the
// designed form's client coordinates.

#include "controls/WinControl.h"

// The innermost visible control under p, or form itself when none is.
TControl* ControlAtDesignPoint(TWinControl* form, TPoint p);
// The control's bounds in form's client coordinates (form itself: its client area).
TRect BoundsInForm(const TControl* control, const TWinControl* form);
