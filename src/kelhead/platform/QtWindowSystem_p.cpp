#include <kelhead/platform/QtWindowSystem_p.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/Accessibility_p.h>
#include <kelhead/platform/DesktopColors.h>
#include <kelhead/platform/FontCache_p.h>
#include <kelhead/platform/FormMoveLoop_p.h>
#include <kelhead/platform/HostWidget_p.h>
#include <kelhead/platform/QtDialogs_p.h>
#include <kelhead/platform/QtInterop.h>
#include <kelhead/platform/QtNativeWindow_p.h>
#include <kelhead/platform/QtPopupMenu_p.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kelhead {

TWindowSystem& QtWindowSystem() {
  // Never destroyed: controls that outlive main still report to it.
  static auto* system = new TQtWindowSystem;
  return *system;
}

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
    if (!text.isEmpty() && text.front().isPrint())
      ch = text.toUcs4().value(0);
    else if (key->key() > 0x20 && key->key() <= int(QChar::LastValidCodePoint))
      ch = char32_t(key->key());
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

}  // namespace

void TQtWindowSystem::Start() {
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
  RegisterLayoutFonts();
  // The system's message font, so dialogs and widgets that have no font of
  // their own need no second face loaded.
  QFont messageFont(QStringLiteral("Tahoma"));
  messageFont.setPixelSize(11);
  QApplication::setFont(messageFont);
  app->installEventFilter(new TAcceleratorRouter);
  InstallAccessibility();
  if (const char* scheme = std::getenv("KELHEAD_COLORS"); scheme && !UseColorScheme(scheme))
    std::fprintf(stderr, "KELHEAD_COLORS=%s: unknown colour scheme (classic, desktop or dark); using classic\n",
                 scheme);
}

std::unique_ptr<TNativeWindow> TQtWindowSystem::CreateWindow(TWinControl& control, TNativeWindow* parent,
                                                             TNativeWindowKind kind) {
  Start();
  QWidget* parentWidget = TQtNativeWindow::WidgetOf(parent);
  if (kind == TNativeWindowKind::EditBox) return std::make_unique<TQtEditBox>(control, new QLineEdit(parentWidget));
  return std::make_unique<TQtNativeWindow>(control, new THostWidget(&control, parentWidget));
}

void TQtWindowSystem::RunLoop() {
  Start();
  QApplication::exec();
}

void TQtWindowSystem::QuitLoop() {
  // exit, not quit: quit first asks every window to close, and a form turns
  // that request back into Close and Terminate, so the loop would never end.
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TQtWindowSystem::ProcessEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

TRect TQtWindowSystem::ScreenRect() const {
  const QScreen* screen = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? FromQRect(screen->geometry()) : TRect{};
}

bool TQtWindowSystem::CursorPos(TPoint& position) const {
  if (!QCoreApplication::instance()) return false;
  const QPoint p = QCursor::pos();
  position = {p.x(), p.y()};
  return true;
}

void TQtWindowSystem::ReleaseMouseGrab() {
  if (!QCoreApplication::instance()) return;
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void TQtWindowSystem::SetOverrideCursor(std::int32_t cursor) {
  if (!QGuiApplication::instance()) return;
  if (cursor == crDefault) {
    if (FOverrideCursor) QGuiApplication::restoreOverrideCursor();
    FOverrideCursor = false;
    return;
  }
  const QCursor shape(cursor == crNoDrop ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
  if (FOverrideCursor)
    QGuiApplication::changeOverrideCursor(shape);
  else
    QGuiApplication::setOverrideCursor(shape);
  FOverrideCursor = true;
}

void TQtWindowSystem::ExecPopupMenu(TPopupMenu& menu, TPoint at, TMenuCause cause) {
  Start();
  ExecQtPopupMenu(menu, at, cause);
}

std::unique_ptr<TDialogService> TQtWindowSystem::CreateDialogs() { return std::make_unique<TQtDialogs>(); }

void TQtWindowSystem::AccessibleChanged(TControl& control, TAccessibleChange change) {
  NoteAccessibleChange(control, change);
}

TPoint TQtWindowSystem::RunMoveLoop(TForm& form) { return RunFormMoveLoop(form); }

}  // namespace kelhead
