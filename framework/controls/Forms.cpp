#include "controls/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "controls/StandardClasses.h"
#include "platform/DesktopColors.h"
#include "controls/Dialogs.h"
#include "platform/HostWidget_p.h"
#include "platform/QtBridge_p.h"

namespace {

// Offers Alt+character presses to the form before the focused widget sees them.
class TAcceleratorRouter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::AltModifier) || (key->modifiers() & Qt::ControlModifier)) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    TWinControl* window = ControlOfWidget(widget->window());
    if (!window) return false;
    // Alt+F4 closes the form, as a window manager would; without one (or on
    // a compositor that does not) nobody else does.
    if (key->key() == Qt::Key_F4) {
      if (auto* form = dynamic_cast<TForm*>(window)) form->Close();
      return true;
    }
    // The character the key types in the current layout (any script); where
    // Alt leaves no text, the key's own code, which is its character's.
    char32_t ch = 0;
    const QString text = key->text();
    if (!text.isEmpty() && text.front().isPrint()) ch = text.toUcs4().value(0);
    else if (key->key() > 0x20 && key->key() <= int(QChar::LastValidCodePoint)) ch = char32_t(key->key());
    if (!ch) return false;
    return window->DialogChar(ch, true);
  }
};

// Where XDG_RUNTIME_DIR is not set (a root shell, a bare container), the
// directory the toolkit would fall back to, made as it would make it, so that
// a normal run prints no warning about it.
void UsePrivateRuntimeDirectory() {
  if (std::getenv("XDG_RUNTIME_DIR")) return;
  const std::string dir = "/tmp/runtime-" + std::to_string(::getuid());
  struct stat info {};
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
  // Only a directory of our own with no access for others will do.
  if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0)
    return;
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}

void AddFontIfPresent(const char* path) {
  if (std::filesystem::exists(path)) QFontDatabase::addApplicationFont(QString::fromUtf8(path));
}

}  // namespace

void EnsureWindowSystem() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Layouts are in logical pixels; the toolkit maps them to the screen's
  // device pixels (QT_SCALE_FACTOR, the desktop's scale), drawing text at
  // device resolution. At a ratio of 1 every pixel is exact.
  UsePrivateRuntimeDirectory();
  static int argc = 1;
  static char name[] = "kelhead";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  // Faces that layouts name and the system keeps outside the font path.
  AddFontIfPresent("/usr/share/wine/fonts/tahoma.ttf");
  AddFontIfPresent("/usr/share/wine/fonts/tahomabd.ttf");
  // The system's message font, so dialogs and widgets that have no font of
  // their own need no second face loaded.
  QFont messageFont(QStringLiteral("Tahoma"));
  messageFont.setPixelSize(11);
  QApplication::setFont(messageFont);
  app->installEventFilter(new TAcceleratorRouter);
  if (const char* scheme = std::getenv("KELHEAD_COLORS"); scheme && !UseColorScheme(scheme))
    std::fprintf(stderr, "KELHEAD_COLORS=%s: unknown colour scheme (classic, desktop or dark); using classic\n", scheme);
}

TBitmap RenderToBitmap(TWinControl* control, double scale) {
  if (!(scale > 0 && scale <= MaxRenderScale))
    throw EInvalidOperation("render scale " + std::to_string(scale) + " is out of range (above 0, at most 4)");
  const std::int64_t width = std::max<std::int64_t>(1, std::llround(control->Width() * scale));
  const std::int64_t height = std::max<std::int64_t>(1, std::llround(control->Height() * scale));
  // The picture is held in memory whole: refuse sizes no screen shows.
  if (width * height > 16 * 1024 * 1024)
    throw EInvalidOperation("'" + control->Name() + "' is too large to render (" + std::to_string(control->Width()) +
                            " x " + std::to_string(control->Height()) + ")");
  QWidget* widget = control->Widget();
  QImage image(int(width), int(height), QImage::Format_RGB32);
  // Logical pixels map to scale device pixels, as on a scaled screen.
  image.setDevicePixelRatio(scale);
  image.fill(Qt::black);
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  image.setDevicePixelRatio(1);
  return FromQImage(image);
}

void NoteWindowPainted() {
  static bool noted = false;
  if (noted || !std::getenv("KELHEAD_EXIT_AFTER_FIRST_FRAME")) return;
  noted = true;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "VmRSS:", 6) == 0) std::fprintf(stderr, "first frame %s", line);
    std::fclose(status);
  }
  Application()->Terminate();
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

QWidget* TForm::CreateWidget() {
  // A form placed inside another control is a plain child there.
  if (Parent()) return TWinControl::CreateWidget();
  auto* widget = new THostWidget(this, nullptr);
  ApplyWindowLook(widget);
  return widget;
}

void TForm::ApplyWindowLook(QWidget* widget) const {
  Qt::WindowFlags flags = Qt::Window;
  if (FBorderStyle == bsNone) flags |= Qt::FramelessWindowHint;
  widget->setWindowFlags(flags);
  const bool isMain = Application()->MainForm() == this;
  widget->setWindowTitle(ToQString(isMain && FBorderStyle == bsNone ? Application()->Title() : Caption()));
}

void TForm::SetParent(TWinControl* parent) {
  const bool wasPlaced = Parent() != nullptr;
  TWinControl::SetParent(parent);
  if (wasPlaced && !parent && HasWidget()) ApplyWindowLook(Widget());
}

void TForm::SetBorderStyle(TFormBorderStyle s) {
  if (s > bsSizeToolWin) throw EInvalidOperation("border style out of range");
  FBorderStyle = s;
}

void TForm::SetClientWidth(int w) { SetBounds(FLeft, FTop, w, FHeight); }
void TForm::SetClientHeight(int h) { SetBounds(FLeft, FTop, FWidth, h); }


void TForm::Loaded() {
  TWinControl::Loaded();
  ApplyScaling();
}

void TForm::ApplyScaling() {
  if (!FScaled || FTextHeight <= 0) return;
  TCanvas canvas;
  canvas.SetFont(*Font());
  const int actual = canvas.TextHeight("0");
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
    c->SetBounds(MulDiv(c->Left(), m, d), MulDiv(c->Top(), m, d), MulDiv(c->Width(), m, d),
                 MulDiv(c->Height(), m, d));
    if (!c->ParentFont()) c->Font()->SetHeight(MulDiv(c->Font()->Height(), m, d));
  }
  SetBounds(FLeft, FTop, MulDiv(FWidth, m, d), MulDiv(FHeight, m, d));
  // A label sized to its text is sized to it again, not to a scaled guess, so
  // that reading a saved form gives the sizes it was saved with.
  for (TControl* c : all) c->FormScaled();
  // The scaled bounds are what anchoring keeps from here on, in the scaled parents.
  for (TControl* c : all) c->CaptureAnchorOrigin();
  FTextHeight = actual;
  EnableAlign();
}

void TForm::PlaceBeforeShow() {
  if (FPosition != poScreenCenter && FPosition != poDesktopCenter) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  SetBounds(area.x() + (area.width() - FWidth) / 2, area.y() + (area.height() - FHeight) / 2, FWidth, FHeight);
  FPosition = poDesigned;
}

void TForm::Show() {
  QWidget* widget = Widget();
  PlaceBeforeShow();
  SyncWidgetGeometry();
  TControl::SetVisible(true);
  // Windowed children follow their tab order.
  std::function<void(TWinControl*)> chain = [&](TWinControl* parent) {
    QWidget* previous = nullptr;
    for (TWinControl* c : parent->TabList()) {
      if (previous) QWidget::setTabOrder(previous, c->Widget());
      previous = c->Widget();
      chain(c);
    }
  };
  chain(this);
  widget->show();
  widget->raise();
  widget->activateWindow();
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
  if (HasWidget()) Widget()->hide();
}

bool TForm::Showing() const { return Visible() && HasWidget(); }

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
    if (HasWidget() && !(Parent() && Align() != alNone)) RunMoveLoop();
    return;
  }
  if (m.Msg == WM_CLOSE) {
    Close();
    return;
  }
  TWinControl::WndProc(m);
}

// TForm::RunMoveLoop lives in FormMoveLoop.cpp.

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  RegisterStandardClasses();
  EnsureWindowSystem();
}

void TApplication::SetTitle(const std::string& title) {
  FTitle = title;
}

void TApplication::Run() {
  EnsureWindowSystem();
  if (FMainForm) FMainForm->Show();
  if (!FTerminated) QApplication::exec();
  // Shutdown: the application's components go first.
  while (!Components().empty()) delete Components().back();
}

void TApplication::Terminate() {
  FTerminated = true;
  // exit, not quit: quit first asks every window to close, and a form turns
  // that request back into Close and Terminate, so the loop would never end.
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return Dialogs().MessageBox(text, caption, flags);
}

void TApplication::Notification(TComponent* component) {
  TComponent::Notification(component);
  if (component == FMainForm) FMainForm = nullptr;
}

TApplication* Application() {
  static TApplication* app = new TApplication;
  return app;
}
