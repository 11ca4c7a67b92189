#include <kelhead/controls/Forms.h>

#include <kelhead/controls/Dialogs.h>
#include <kelhead/controls/StandardClasses.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kelhead {

void EnsureWindowSystem() { WindowSystem().Start(); }

TBitmap RenderToBitmap(TWinControl* control, double scale) {
  if (!(scale > 0 && scale <= MaxRenderScale))
    throw EInvalidOperation("render scale " + std::to_string(scale) + " is out of range (above 0, at most 4)");
  const std::int64_t width = std::max<std::int64_t>(1, std::llround(control->Width() * scale));
  const std::int64_t height = std::max<std::int64_t>(1, std::llround(control->Height() * scale));
  // The picture is held in memory whole: refuse sizes no screen shows.
  if (width * height > 16 * 1024 * 1024)
    throw EInvalidOperation("'" + control->Name() + "' is too large to render (" + std::to_string(control->Width()) +
                            " x " + std::to_string(control->Height()) + ")");
  return control->Handle().Render(int(width), int(height), scale);
}

// ---- TForm ----

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  FWidth = 320;
  FHeight = 240;
  FColor = clBtnFace;
  TControl::SetVisible(false);
  SetParentFont(false);
  SetParentBiDiMode(false);
}

TForm::~TForm() = default;

std::unique_ptr<TNativeWindow> TForm::CreateHandle() {
  // A form placed inside another control is a plain child there.
  if (Parent()) return TWinControl::CreateHandle();
  auto window = WindowSystem().CreateWindow(*this, nullptr, TNativeWindowKind::Plain);
  ApplyWindowLook(*window);
  ApplyWindowSizing(*window);
  return window;
}

void TForm::ApplyWindowLook(TNativeWindow& window) const {
  const bool isMain = Application()->MainForm() == this;
  window.SetFrame(FBorderStyle == bsNone, isMain && FBorderStyle == bsNone ? Application()->Title() : Caption());
}

void TForm::DescribeAccessible(TAccessibleInfo& info) const {
  TWinControl::DescribeAccessible(info);
  info.Role = Parent() ? TAccessibleRole::Panel : TAccessibleRole::Window;
  if (!Parent() && Application()->MainForm() == this && !Application()->Title().empty())
    info.Name = Application()->Title();
}

void TForm::SetParent(TWinControl* parent) {
  const bool wasPlaced = Parent() != nullptr;
  TWinControl::SetParent(parent);
  if (!HandleAllocated()) return;
  if (wasPlaced && !parent) ApplyWindowLook(Handle());
  ApplyWindowSizing(Handle());
}

void TForm::SetBorderStyle(TFormBorderStyle s) {
  if (s > bsSizeToolWin) throw EInvalidOperation("border style out of range");
  FBorderStyle = s;
  if (HandleAllocated()) ApplyWindowSizing(Handle());
}

void TForm::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, std::clamp(width, 0, MaxClientSize), std::clamp(height, 0, MaxClientSize));
  // Constraints changed pass through here too: the window keeps to them.
  if (HandleAllocated()) ApplyWindowSizing(Handle());
}

void TForm::SetClientWidth(int w) { SetBounds(FLeft, FTop, w, FHeight); }
void TForm::SetClientHeight(int h) { SetBounds(FLeft, FTop, FWidth, h); }

void TForm::Loaded() {
  TWinControl::Loaded();
  if (!ScaledByHost()) ApplyScaling();
}

bool TForm::ScaledByHost() const {
  for (const TWinControl* p = Parent(); p; p = p->Parent())
    if (p->IsLoading() && dynamic_cast<const TForm*>(p)) return true;
  return false;
}

int TForm::MeasuredTextHeight() const {
  TCanvas canvas;
  canvas.SetFont(*Font());
  return std::min(canvas.TextHeight("0"), MaxTextHeight);
}

void TForm::SetTextHeight(int v) {
  if (IsDesigning() && !IsLoading()) return;
  FTextHeight = v;
}

void TForm::CMFontChanged(TMessage& m) {
  TWinControl::CMFontChanged(m);
  // A stored text height is the one the stored layout was made for; any
  // later font is the one the layout now has.
  if (!IsLoading()) FTextHeight = MeasuredTextHeight();
}

namespace {

// value scaled by m/d as MulDiv rounds it, kept within [lowest, highest]
// where the exact result lies outside (MulDiv would give -1 there).
int ScaleWithin(int value, int m, int d, int lowest, int highest) {
  const std::int64_t exact = std::int64_t{value} * m / d;
  if (exact > highest) return highest;
  if (exact < lowest) return lowest;
  return std::clamp(MulDiv(value, m, d), lowest, highest);
}

int ScaleCoordinate(int value, int m, int d) { return ScaleWithin(value, m, d, -MaxCoordinate, MaxCoordinate); }

}  // namespace

void TForm::ApplyScaling() {
  if (!FScaled || FTextHeight <= 0) return;
  const int actual = MeasuredTextHeight();
  if (actual == FTextHeight || actual <= 0) return;
  const int m = actual, d = FTextHeight;
  std::vector<TControl*> all;
  std::function<void(TWinControl*)> collect = [&](TWinControl* w) {
    for (TControl* c : w->Controls()) {
      all.push_back(c);
      if (c->IsWindowed()) collect(static_cast<TWinControl*>(c));
    }
  };
  collect(this);
  DisableAlign();
  for (TControl* c : all) {
    c->SetBounds(ScaleCoordinate(c->Left(), m, d), ScaleCoordinate(c->Top(), m, d), ScaleCoordinate(c->Width(), m, d),
                 ScaleCoordinate(c->Height(), m, d));
    if (!c->ParentFont()) c->Font()->SetHeight(ScaleWithin(c->Font()->Height(), m, d, INT32_MIN + 1, INT32_MAX));
  }
  SetBounds(FLeft, FTop, ScaleWithin(FWidth, m, d, 0, MaxClientSize), ScaleWithin(FHeight, m, d, 0, MaxClientSize));
  // A label sized to its text is sized to it again, not to a scaled guess, so
  // that reading a saved form gives the sizes it was saved with.
  for (TControl* c : all) c->SizeToContent();
  // The scaled bounds are what anchoring keeps from here on, in the scaled parents.
  for (TControl* c : all) c->CaptureAnchorOrigin();
  FTextHeight = actual;
  EnableAlign();
}

void TForm::PlaceBeforeShow() {
  if (FPosition != poScreenCenter && FPosition != poDesktopCenter) return;
  const TRect area = WindowSystem().ScreenRect();
  if (area.IsEmpty()) return;
  SetBounds(area.Left + (area.Width() - FWidth) / 2, area.Top + (area.Height() - FHeight) / 2, FWidth, FHeight);
  FPosition = poDesigned;
}

void TForm::Show() {
  TNativeWindow& window = Handle();
  PlaceBeforeShow();
  SyncHandleBounds();
  ApplyWindowStateAtShow(window);
  TControl::SetVisible(true);
  // Windowed children follow their tab order.
  std::function<void(TWinControl*)> chain = [&](TWinControl* parent) {
    TNativeWindow* previous = nullptr;
    for (TWinControl* c : parent->TabList()) {
      if (previous) previous->SetTabSuccessor(c->Handle());
      previous = &c->Handle();
      chain(c);
    }
  };
  chain(this);
  window.ShowInFront();
  TWinControl* first = ActiveControl();
  if (!first) {
    std::function<TWinControl*(TWinControl*)> firstFocusable = [&](TWinControl* parent) -> TWinControl* {
      for (TWinControl* c : parent->TabList()) {
        if (c->TabStop() && c->CanFocus()) return c;
        if (TWinControl* inner = firstFocusable(c)) return inner;
      }
      return nullptr;
    };
    first = firstFocusable(this);
  }
  if (first) first->SetFocus();
}

void TForm::Hide() {
  TControl::SetVisible(false);
  if (HandleAllocated()) Handle().SetVisible(false);
}

bool TForm::Showing() const { return Visible() && HandleAllocated(); }

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (Application()->MainForm() == this) {
    Application()->Terminate();
    return;
  }
  Hide();
}

void TForm::WndProc(TMessage& m) {
  if (m.Msg == WM_SYSCOMMAND && (static_cast<std::uintptr_t>(m.WParam) & 0xFFF0) == SC_MOVE) {
    // A form aligned inside another control does not move; one placed there
    // freely moves within it.
    if (HandleAllocated() && !(Parent() && Align() != alNone)) RunMoveLoop();
    return;
  }
  if (m.Msg == WM_CLOSE) {
    Close();
    return;
  }
  if (m.Msg == WM_SIZE) {
    WindowSized(m.WParam, ParamX(m.LParam), ParamY(m.LParam));
    return;
  }
  if (m.Msg == WM_MOVE) {
    WindowMoved({ParamX(m.LParam), ParamY(m.LParam)});
    return;
  }
  if (m.Msg == WM_ACTIVATE) {
    WindowActivated(m.WParam != WA_INACTIVE);
    return;
  }
  TWinControl::WndProc(m);
}

void TForm::RunMoveLoop() {
  const TPoint ended = WindowSystem().RunMoveLoop(*this);
  // The window is already there: only the form's record of it follows.
  FLeft = ended.X;
  FTop = ended.Y;
}

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  RegisterStandardClasses();
  EnsureWindowSystem();
}

void TApplication::SetTitle(const std::string& title) { FTitle = title; }

void TApplication::Run() {
  // Without a main form no window would show and nothing could end the loop.
  if (!FMainForm)
    throw EInvalidOperation(
        "Application.Run: there is no main form; create the form with Application()->CreateForm(form), "
        "which makes the first form created the main form");
  EnsureWindowSystem();
  FMainForm->Show();
  if (!FTerminated) WindowSystem().RunLoop();
  // Shutdown: the application's components go first.
  while (!Components().empty()) delete Components().back();
}

void TApplication::Terminate() {
  FTerminated = true;
  WindowSystem().QuitLoop();
}

void TApplication::ProcessMessages() { WindowSystem().ProcessEvents(); }

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return Dialogs().MessageBox(text, caption, flags);
}

void TForm::SetActiveControl(TWinControl* c) {
  FActiveControl = c;
  FreeNotification(c);
}

void TForm::Notification(TComponent* component) {
  TWinControl::Notification(component);
  if (component == FActiveControl) FActiveControl = nullptr;
}

void TApplication::Notification(TComponent* component) {
  TComponent::Notification(component);
  if (component == FMainForm) FMainForm = nullptr;
}

TApplication* Application() {
  static TApplication* app = new TApplication;
  return app;
}

}  // namespace kelhead
