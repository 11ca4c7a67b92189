#pragma once
// What controls ask of the window system beneath them: native windows, the
// event loop, the screen, the pointer, pop-up menus and message dialogs.
// The platform layer supplies the one implementation (WindowSystem()); no
// control sees its types.

#include <kelhead/controls/Accessible.h>
#include <kelhead/core/Types.h>
#include <kelhead/graphics/Bitmap.h>

#include <memory>
#include <string>

namespace kelhead {

class TFont;
class TControl;
class TWinControl;
class TForm;
class TPopupMenu;
class TDialogService;
class TNativeEditBox;

// Why a window takes the focus: from the keyboard (an accelerator, Tab) an
// edit box selects its text, so typing replaces it.
enum class TFocusCause : std::uint8_t { Program, Keyboard };

// Why a pop-up menu opens: asked for without the pointer (the keyboard, an
// assistive tool's action) its first item is active at once, so the arrows
// and Return work from the start and a screen reader reads that item.
enum class TMenuCause : std::uint8_t { Pointer, Keyboard };

// How a top-level window shows: at its own size, as a button or icon only, or
// filling the screen's work area.
enum class TNativeWindowState : std::uint8_t { Normal, Minimized, Maximized };

// The native window behind one windowed control. It hands paint, mouse and
// close requests to its control as messages; the control drives it through
// these calls. Positions are logical pixels in the parent's client area.
class TNativeWindow {
 public:
  virtual ~TNativeWindow() = default;

  // Makes the window a child of parent, or a top-level window for nullptr.
  virtual void SetParent(TNativeWindow* parent) = 0;
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetVisible(bool on) = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual void SetFont(const TFont& font) = 0;
  // Whether Tab and clicks may give the window the focus.
  virtual void SetTabStop(bool on) = 0;
  // Tab moves from this window to next.
  virtual void SetTabSuccessor(TNativeWindow& next) = 0;
  virtual bool HasFocus() const = 0;
  virtual void SetFocus(TFocusCause cause) = 0;

  // Repaints later: the whole window, or part of it.
  virtual void Invalidate() = 0;
  virtual void InvalidateRect(const TRect& r) = 0;
  // Repaints now.
  virtual void Repaint() = 0;
  virtual TPoint ToScreen(TPoint client) const = 0;
  virtual TPoint FromScreen(TPoint screen) const = 0;
  // Native windows directly inside this one.
  virtual int ChildWindowCount() const = 0;

  // Top-level windows: the frame (none, or the window manager's) and title.
  virtual void SetFrame(bool frameless, const std::string& title) = 0;
  // Shows a top-level window in front, active.
  virtual void ShowInFront() = 0;
  // Asks the display server to maximise, minimise or restore a top-level
  // window (at once when it shows, else as it is shown); the window tells its
  // control what came of it (WM_SIZE).
  virtual void SetWindowState(TNativeWindowState state) = 0;
  // The smallest and largest client size the window may be given, by anyone
  // (0: no limit).
  virtual void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) = 0;
  // A band this many logical pixels wide along the inside of a top-level
  // window's edges resizes the window from that edge or corner, over whatever
  // control lies there, while the window is neither maximised nor minimised
  // (0: none).
  virtual void SetResizeBorder(int logicalPixels) = 0;

  // The window and its children painted off screen at `scale` device pixels
  // per logical pixel, as the screen would show them.
  virtual TBitmap Render(int deviceWidth, int deviceHeight, double scale) = 0;

  // The edit box behind an edit control; nullptr for other windows.
  virtual TNativeEditBox* EditBox() { return nullptr; }
};

// A single-line edit box's text (UTF-8) and reading order.
class TNativeEditBox {
 public:
  virtual ~TNativeEditBox() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string SelectedText() const = 0;
  virtual void SetReadingOrder(bool rightToLeft, bool alignRight) = 0;
};

enum class TNativeWindowKind : std::uint8_t { Plain, EditBox };

class TWindowSystem {
 public:
  virtual ~TWindowSystem() = default;

  // Starts the window system once; later calls do nothing.
  virtual void Start() = 0;
  virtual std::unique_ptr<TNativeWindow> CreateWindow(TWinControl& control, TNativeWindow* parent,
                                                      TNativeWindowKind kind) = 0;

  // Handles events until a QuitLoop request is taken.
  virtual void RunLoop() = 0;
  // Ends the loop once pending events are handled.
  virtual void QuitLoop() = 0;
  virtual void ProcessEvents() = 0;

  // The primary screen in screen coordinates; empty when there is none.
  virtual TRect ScreenRect() const = 0;
  // The pointer in screen coordinates; false when it cannot be read.
  virtual bool CursorPos(TPoint& position) const = 0;
  // Ends a native mouse grab, if any window holds one.
  virtual void ReleaseMouseGrab() = 0;
  // The shape the pointer takes over every window (crDefault: none).
  virtual void SetOverrideCursor(std::int32_t cursor) = 0;

  // Shows the menu at the screen point and returns when it closes.
  virtual void ExecPopupMenu(TPopupMenu& menu, TPoint at, TMenuCause cause) = 0;
  // The system's message dialogs.
  virtual std::unique_ptr<TDialogService> CreateDialogs() = 0;

  // Passes a control's change on to assistive technology; costs nothing
  // while none listens.
  virtual void AccessibleChanged(TControl& control, TAccessibleChange change) = 0;

  // The system move command: follows the pointer with the form's window
  // until the left button is up, and returns where the window ended (its
  // place unchanged when the button was already up).
  virtual TPoint RunMoveLoop(TForm& form) = 0;
};

// The window system in use: the one the platform layer installed as the
// program started. Raises EInvalidOperation when no platform is linked in.
TWindowSystem& WindowSystem();

// Called by the platform layer as the program starts.
void InstallWindowSystem(TWindowSystem& (*system)());

}  // namespace kelhead
