#pragma once
// The bridge from the controls' own descriptions to Qt's accessibility
// interfaces. A windowed control's widget lists its children in the
// control's order, windowless ones included; each windowless control, and
// each of its parts, gets an interface of its own; an edit box is named by
// the label that names it. Framework-internal.

#include <kelhead/controls/Accessible.h>

class QWidget;
class QAccessibleInterface;

namespace kelhead {

class TControl;

// Installs the interface factory; nothing is built until a tool asks.
void InstallAccessibility();
// A widget has just been bound to its control: an interface made for it
// before that (by a tool listening) is made again, now knowing the control.
void AdoptAccessible(QWidget* widget);
// Passes a control's change on while a tool listens; forgets a destroyed
// control's interfaces in any case.
void NoteAccessibleChange(TControl& control, TAccessibleChange change);
// The interface standing for a control (nullptr for a windowed control
// that has no window yet).
QAccessibleInterface* AccessibleFor(TControl& control);

}  // namespace kelhead
