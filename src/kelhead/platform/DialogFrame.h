#pragma once
// Dialogs a program opens over its windows: whose they are, and the frame the
// window manager or compositor gives them.

class QMessageBox;
class QWidget;

namespace kelhead {

// The window a dialog opened now belongs to: the dialog the user is answering
// (a dialog opened from a dialog belongs to it), else the active window, else
// the main form while it is shown; nullptr when there is none.
QWidget* DialogOwner();

// Frames a message box for the desktop, after its text, icon and buttons
// are set:
// - wide enough for a frame to show its whole title (Qt sizes a box for its
//   text and leaves its title only a little room beside the frame's buttons);
// - while it is the modal one on top, it takes the activation back whenever a
//   window it blocks becomes active: a compositor that is not told a dialog
//   is modal (as under Wayland) activates the window clicked behind it, and
//   the keyboard would then go to a window that takes no input. Where the
//   compositor refuses to hand the activation back, Return, Enter and Escape
//   pressed in a blocked window still answer the box.
void FrameMessageBox(QMessageBox& box);

}  // namespace kelhead
