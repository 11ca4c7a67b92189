#pragma once
// The window system on Qt Widgets. Framework-internal.

#include <kelhead/controls/WindowSystem.h>

namespace kelhead {

class TQtWindowSystem : public TWindowSystem {
 public:
  // The offscreen platform when no display is there, the fonts layouts name,
  // the Alt-key accelerators and the colour scheme the environment asks for.
  void Start() override;
  std::unique_ptr<TNativeWindow> CreateWindow(TWinControl& control, TNativeWindow* parent,
                                              TNativeWindowKind kind) override;
  void RunLoop() override;
  void QuitLoop() override;
  void ProcessEvents() override;
  TRect ScreenRect() const override;
  bool CursorPos(TPoint& position) const override;
  void ReleaseMouseGrab() override;
  void SetOverrideCursor(std::int32_t cursor) override;
  void ExecPopupMenu(TPopupMenu& menu, TPoint at, TMenuCause cause) override;
  std::unique_ptr<TDialogService> CreateDialogs() override;
  void AccessibleChanged(TControl& control, TAccessibleChange change) override;
  TPoint RunMoveLoop(TForm& form) override;

 private:
  bool FOverrideCursor = false;
};

// The one window system on Qt, made on first use and never destroyed.
TWindowSystem& QtWindowSystem();

}  // namespace kelhead
