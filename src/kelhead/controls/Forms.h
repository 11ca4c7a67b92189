#pragma once
// Forms and the application object.

#include <kelhead/controls/WinControl.h>

#include <functional>
#include <string>

namespace kelhead {

enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
inline constexpr auto FormBorderStyleNames = EnumNames<TFormBorderStyle>();
enum TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
inline constexpr auto BorderIconNames = EnumNames<TBorderIcon>();
using TBorderIcons = std::uint8_t;
enum TPosition : std::uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
inline constexpr auto PositionNames = EnumNames<TPosition>();
enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
inline constexpr auto WindowStateNames = EnumNames<TWindowState>();

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  static constexpr TFormBorderStyle DefaultBorderStyle = bsSizeable;
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle s);
  static constexpr TBorderIcons DefaultBorderIcons = (1 << biSystemMenu) | (1 << biMinimize) | (1 << biMaximize);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons icons) { FBorderIcons = icons; }
  static constexpr TPosition DefaultPosition = poDesigned;
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition p) { FPosition = p; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int v) { FPixelsPerInch = v; }
  // The height of "0" in the font the layout was made with. It follows every
  // change of the form's font made after loading, so a layout opened again
  // with the font it was saved with is not rescaled.
  int TextHeight() const { return FTextHeight; }
  // A designed form's text height is its font's: only a stored form sets
  // another (which reading then scales from).
  void SetTextHeight(int v);
  // The largest text height a form stores: above what any realised font
  // measures, so that the followed value can always be saved.
  static constexpr int MaxTextHeight = 32767;
  static constexpr bool DefaultScaled = true;
  bool Scaled() const { return FScaled; }
  void SetScaled(bool on) { FScaled = on; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool on) { FOldCreateOrder = on; }
  // The largest client width and height a form stores.
  static constexpr int MaxClientSize = 32767;
  void SetClientWidth(int w);
  void SetClientHeight(int h);
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* c);

  // How the form's window shows. Set, it is asked of the display server at
  // once (or as the form is shown); a change the window makes itself (the
  // window manager, a keyboard shortcut) comes back as WM_SIZE. Either way
  // every control on the form then gets CM_WINDOWSTATECHANGED.
  static constexpr TWindowState DefaultWindowState = wsNormal;
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState s);
  // Where the form is and how large, at its normal state: the bounds it had
  // before it was maximised (or minimised); otherwise its present bounds.
  // Left and Top are the position on the screen, Width() and Height() the size.
  TRect RestoredBounds() const;
  // True while the form's window is the active window (WM_ACTIVATE); every
  // control on the form gets CM_ACTIVECHANGED when that changes.
  bool Active() const { return FActive; }

  // The band along the inside of a borderless form's edges, in logical
  // pixels, that resizes it from that edge or corner, over any control there
  // (0: none). It works while BorderStyle is bsNone and the form is a window
  // of its own that is not maximised; the size stays within Constraints.
  static constexpr int DefaultResizeBorder = 0;
  static constexpr int MaxResizeBorder = 32;
  int ResizeBorder() const { return FResizeBorder; }
  void SetResizeBorder(int logicalPixels);

  void Show();
  void Hide();
  // Asks whether the form may close, runs the close notification and hides
  // it; the main form terminates the application.
  void Close();
  // True while the form's window is shown.
  bool Showing() const;

  std::function<void(TForm*, TCloseAction&)> OnClose;

  // No wider or taller than a stored form may say.
  void SetBounds(int left, int top, int width, int height) override;

  void Loaded() override;
  void Notification(TComponent* component) override;
  // A window named by its caption; the main form by the application's title.
  void DescribeAccessible(TAccessibleInfo& info) const override;
  // Placed inside a control the form is a plain child there; taken out again
  // it is a window of its own, with its border style and title.
  void SetParent(TWinControl* parent) override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  std::unique_ptr<TNativeWindow> CreateHandle() override;
  void WndProc(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  // The system move command: returns when the window move has ended.
  virtual void RunMoveLoop();

 private:
  void ApplyScaling();
  // True while a form that holds this one is being read: that form scales
  // this one with the rest of its content.
  bool ScaledByHost() const;
  int MeasuredTextHeight() const;
  void PlaceBeforeShow();
  void ApplyWindowLook(TNativeWindow& window) const;
  // The window's resize band and size limits, as the form's settings say.
  void ApplyWindowSizing(TNativeWindow& window) const;
  // The window takes the form's state as it is shown.
  void ApplyWindowStateAtShow(TNativeWindow& window);
  // The form's window told it of a move, a new size or state, or activation.
  void WindowMoved(TPoint position);
  void WindowSized(std::intptr_t kind, int width, int height);
  void WindowActivated(bool active);
  void ChangeWindowState(TWindowState s);
  // msg to every control on the form, at every depth.
  void NotifyControls(std::uint32_t msg);

  TFormBorderStyle FBorderStyle = DefaultBorderStyle;
  TBorderIcons FBorderIcons = DefaultBorderIcons;
  TPosition FPosition = DefaultPosition;
  int FPixelsPerInch = ScreenPixelsPerInch;
  int FTextHeight = 13;
  bool FScaled = DefaultScaled;
  bool FOldCreateOrder = false;
  TWinControl* FActiveControl = nullptr;
  TWindowState FWindowState = DefaultWindowState;
  TRect FRestoredBounds;
  bool FActive = false;
  std::uint8_t FResizeBorder = DefaultResizeBorder;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Prepares the windowing system; safe to call more than once.
  void Initialize();
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& title);
  TForm* MainForm() const { return FMainForm; }

  // Creates a form owned by the application; the first one becomes the main form.
  template <class F>
  void CreateForm(F*& reference) {
    reference = nullptr;
    // A generated form base checks, as this completes its check class, that F
    // defines the handlers its stored form binds: a missing one is named
    // before F is found abstract.
    if constexpr (requires { typename F::template CheckHandlersOf<F>; })
      static_assert(sizeof(typename F::template CheckHandlersOf<F>) > 0);
    F* form = new F(this);
    if (!FMainForm) FMainForm = form;
    reference = form;
  }
  // Shows the main form and handles events until Terminate (closing the main
  // form terminates); without a main form, EInvalidOperation.
  void Run();
  // Posts the quit request; the loop ends when it takes it.
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Handles pending events once (tests use it to let painting happen).
  void ProcessMessages();

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

  void Notification(TComponent* component) override;

 private:
  std::string FTitle;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
};

// The one application object.
TApplication* Application();

// Starts the windowing system once: the offscreen platform when no display is
// there, and the fonts the layouts name.
void EnsureWindowSystem();

// Off-screen picture of a windowed control and everything on it, at `scale`
// device pixels per logical pixel (1: every pixel exact; above 0, at most
// MaxRenderScale, else EInvalidOperation).
constexpr double MaxRenderScale = 4.0;
TBitmap RenderToBitmap(TWinControl* control, double scale = 1.0);

}  // namespace kelhead
