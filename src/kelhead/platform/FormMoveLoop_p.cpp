// The window-move loop behind the system move command (WM_SYSCOMMAND/SC_MOVE).
//
// It returns only once the left button is up. The window manager moves the
// window where it offers that (_NET_WM_MOVERESIZE through startSystemMove);
// otherwise, or when the manager accepts the request and then does nothing,
// the window follows the pointer here. A manager that runs the move keeps the
// button release to itself, so the button state is read from the X server
// on a short timer instead of waiting for a release event. A form placed
// inside another control follows the pointer within its parent.
//
// A Wayland compositor always runs the move itself and tells a client
// neither where its window is nor what the pointer does meanwhile: it takes
// the pointer away (a leave) and gives it back when the button comes up (an
// enter), and the release is its own. Most compositors measure the move
// from the press, so they are asked only once the pointer travels with the
// button down, and a plain click ends on its own release. KWin measures it
// from where the pointer is when the request arrives, so in a KDE session
// it is asked on the press, before the pointer travels; a plain click is
// then a move by nothing there: the pointer leaves and comes back at once.
// A request that arrives after the release is ignored, and the release
// comes to the window instead. Once asked, the loop ends on the enter, on
// motion after a leave, on a release, once the toolkit knows the button is
// up, on the keyboard focus coming back, or on the next press, which it lets
// through to its target. The toolkit can lose an enter that closely follows
// the leave, so in a KDE session a pointer of the loop's own watches for it
// too (WaylandPointerWatch_p.h): a still click ends on its release there. A
// compositor may take the keyboard for the move and give it back as the
// button comes up, the pointer following only at its next motion; given
// back at once, the toolkit sees no change of focus, but the compositor
// announces the clipboard to a window just before it gives it the keyboard.
//
// The X server speaks in device pixels; the window and the pointer are
// followed in logical ones, so a scaled screen moves the window as far as the
// pointer went.

#include <kelhead/platform/FormMoveLoop_p.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/QtInterop.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#ifdef KELHEAD_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef KELHEAD_HAVE_WAYLAND_CLIENT
#include <kelhead/platform/WaylandPointerWatch_p.h>
#endif

namespace kelhead {

namespace {

// QT_LOGGING_RULES="kelhead.moveloop.debug=true" shows how each move ran.
Q_LOGGING_CATEGORY(lcMoveLoop, "kelhead.moveloop", QtWarningMsg)

struct TPointerState {
  QPoint Pos;
  bool LeftDown = false;
};

#ifdef KELHEAD_HAVE_XCB
xcb_connection_t* X11Connection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t X11Root(xcb_connection_t* c, xcb_window_t window) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  if (!tree) return XCB_WINDOW_NONE;
  const xcb_window_t root = tree->root;
  free(tree);
  return root;
}

xcb_atom_t X11Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  free(reply);
  return atom;
}

// Native (device-pixel) screen coordinates in logical ones: Qt keeps a
// screen's top-left and scales distances from it.
QPoint FromNative(QWidget* window, QPoint native) {
  const QScreen* screen = window->screen();
  const qreal ratio = window->devicePixelRatioF();
  if (!screen || ratio == 1.0) return native;
  const QPoint origin = screen->geometry().topLeft();
  return origin + QPointF(QPointF(native - origin) / ratio).toPoint();
}
#endif

TMovePointerCheck& ReplacedPointerCheck() {
  static TMovePointerCheck check;
  return check;
}

// Whether the real button state can be read while a system move runs.
bool PointerReadable() {
  if (ReplacedPointerCheck()) return true;
#ifdef KELHEAD_HAVE_XCB
  return X11Connection() != nullptr;
#else
  return false;
#endif
}

// The pointer as the server sees it: a release the window manager kept to
// itself still shows here.
TPointerState QueryPointer(QWidget* window) {
  if (const TMovePointerCheck& replaced = ReplacedPointerCheck()) {
    const TMovePointer pointer = replaced();
    return {{pointer.Pos.X, pointer.Pos.Y}, pointer.LeftDown};
  }
#ifdef KELHEAD_HAVE_XCB
  if (xcb_connection_t* c = X11Connection()) {
    // The top-level window's id: asking a child for its own would make it native.
    const auto id = static_cast<xcb_window_t>(window->window()->winId());
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, id), nullptr);
    if (reply) {
      TPointerState state{FromNative(window, {reply->root_x, reply->root_y}),
                          (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1) != 0};
      free(reply);
      return state;
    }
  }
#endif
  (void)window;
  return {QCursor::pos(), (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0};
}

// Where the window's client area really is on the screen (a placed form:
// within its parent); Qt learns of a move by the window manager only when its
// configure event arrives.
QPoint WindowPosition(QWidget* window) {
  if (!window->isWindow()) return window->pos();
#ifdef KELHEAD_HAVE_XCB
  if (xcb_connection_t* c = X11Connection()) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (const xcb_window_t root = X11Root(c, id)) {
      xcb_translate_coordinates_reply_t* reply =
          xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
      if (reply) {
        const QPoint p(reply->dst_x, reply->dst_y);
        free(reply);
        return FromNative(window, p);
      }
    }
  }
#endif
  return window->pos();
}

// Tells the window manager to end a move it may still be running: one that
// started after the button had already come up would otherwise go on until
// the next click.
void CancelSystemMove(QWidget* window) {
#ifdef KELHEAD_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_window_t root = X11Root(c, id);
  const xcb_atom_t moveResize = X11Atom(c, "_NET_WM_MOVERESIZE");
  if (!root || !moveResize) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = id;
  event.type = moveResize;
  constexpr std::uint32_t cancel = 11, leftButton = 1, normalSource = 1;
  event.data.data32[2] = cancel;
  event.data.data32[3] = leftButton;
  event.data.data32[4] = normalSource;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
#else
  (void)window;
#endif
}

class TMoveTracker : public QObject {
 public:
  TMoveTracker(QWidget* window, QPoint startCursor)
      : FWindow(window), FStartCursor(startCursor), FStartPos(WindowPosition(window)) {}

  // Runs until the left button is up.
  void Run() {
    // Only a top-level window can be moved by the window manager.
    FCompositor = FWindow->isWindow() && FWindow->windowHandle() && !PointerReadable();
    if (FCompositor && MeasuresFromTheRequest()) {
      // Before the request, so that the leave it brings reaches this pointer too.
      WatchThePointer();
      if (!AskCompositor(/*sendNow=*/true)) {
        qCDebug(lcMoveLoop) << "no move: the compositor refused it";
        return;
      }
    }
    FSystem =
        FCompositor || (FWindow->isWindow() && FWindow->windowHandle() && FWindow->windowHandle()->startSystemMove());
    if (!FSystem && !CanMoveHere()) {
      qCDebug(lcMoveLoop) << "no move: the platform neither moves the window nor lets it be moved";
      return;
    }
    qApp->installEventFilter(this);
    if (FCompositor) {
      connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (!FCompositorAsked) return;
        if (focus != FWindow->windowHandle())
          FFocusTaken = true;
        else if (FFocusTaken)
          Finish(QCursor::pos());
      });
      connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (FCompositorAsked && mode == QClipboard::Clipboard &&
            QGuiApplication::focusWindow() == FWindow->windowHandle())
          Finish(QCursor::pos());
      });
    }
    if (!FSystem) FollowPointerHere();
    qCDebug(lcMoveLoop) << (FCompositor ? "compositor move"
                            : FSystem   ? "system move"
                                        : "own move")
                        << "from" << FStartPos;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    connect(&poll, &QTimer::timeout, this, [this] { Poll(); });
    poll.start(PollMs);
    FLoop.exec();
    StopWatchingThePointer();
    qApp->removeEventFilter(this);
    if (FGrabbed) FWindow->releaseMouse();
    if (FSystem && !FCompositor) CancelSystemMove(FWindow);
    qCDebug(lcMoveLoop) << "ended"
                        << (FCompositor ? "compositor move"
                            : FSystem   ? "system move"
                                        : "own move")
                        << "at" << WindowPosition(FWindow);
  }

 protected:
  // Mouse input to the widgets belongs to the move while it runs.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (FCompositor) return CompositorEvent(watched, event);
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
      case QEvent::MouseMove:
        if (!FSystem) Follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) Finish(e->globalPosition().toPoint());
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return true;
      default:
        return false;
    }
  }

 private:
  static constexpr int PollMs = 10;
  // Pointer travel after which a system move must show, and how long it may take.
  static constexpr int StallDistance = 4;
  static constexpr int StallMs = 250;

  // The end shows as the pointer coming back (or, where the compositor kept
  // no grab, as the release). Motion that reaches the window before the
  // compositor takes the pointer is the move's, not the widgets'; motion
  // after it took the pointer means it gave it back. A press ends the loop
  // and belongs to whatever it lands on.
  bool CompositorEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseMove:
        if (!watched->isWidgetType()) return false;
        if (!FCompositorAsked) {
          if ((static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) && !AskCompositor(/*sendNow=*/false))
            FLoop.quit();
          return true;
        }
        // Back from the compositor without an enter (the toolkit may lose
        // one that follows the leave closely): the move is over.
        if (FPointerTaken) {
          Finish(QCursor::pos());
          return false;
        }
        return true;
      case QEvent::Leave:
        if (FCompositorAsked && !FPointerTaken && (watched == FWindow || watched == FWindow->windowHandle())) {
          qCDebug(lcMoveLoop) << "the compositor took the pointer";
          FPointerTaken = true;
        }
        return false;
      case QEvent::Enter:
        // The pointer was on the window when the move began: it can only
        // come back, after a leave that may not have been told.
        if (FCompositorAsked && (watched == FWindow || watched == FWindow->windowHandle())) Finish(QCursor::pos());
        return false;
      case QEvent::MouseButtonRelease:
        if (watched->isWidgetType() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          Finish(QCursor::pos());
          return true;
        }
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        Finish(QCursor::pos());
        return false;
      default:
        return false;
    }
  }

  // KWin, the compositor of KDE sessions, starts the move from where the
  // pointer is when the request arrives; the others from the press.
  static bool MeasuresFromTheRequest() {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
    return desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
  }

  // sendNow: the request leaves before anything else happens here, for a
  // compositor that measures from its arrival.
  bool AskCompositor(bool sendNow) {
    FCompositorAsked = true;
    if (!FWindow->windowHandle()->startSystemMove()) {
      qCDebug(lcMoveLoop) << "the compositor refused the move";
      return false;
    }
    if (sendNow) SendQueuedRequests();
    return true;
  }

  // A Wayland client's requests leave when its event loop is about to wait:
  // waiting once, for a timer that is already due, sends the move request
  // before anything else happens here.
  static void SendQueuedRequests() {
    QTimer due;
    due.setSingleShot(true);
    due.start(0);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
  }

#ifdef KELHEAD_HAVE_WAYLAND_CLIENT
  void WatchThePointer() {
    FPointerWatch = std::make_unique<TWaylandPointerWatch>(FWindow->windowHandle());
    if (!FPointerWatch->Active()) FPointerWatch.reset();
  }
  void StopWatchingThePointer() { FPointerWatch.reset(); }
  bool WatchedPointerReturned() { return FPointerWatch && FPointerWatch->PointerReturned(); }
#else
  void WatchThePointer() {}
  void StopWatchingThePointer() {}
  bool WatchedPointerReturned() { return false; }
#endif

  // Without a system move the window is moved here, which a Wayland
  // compositor does not allow a top-level window.
  bool CanMoveHere() const { return !FWindow->isWindow() || PointerReadable(); }

  void Poll() {
    // The toolkit's own button state: up once it has seen a release, wherever that went.
    if (FCompositor) {
      if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        Finish(QCursor::pos());
      } else if (FCompositorAsked && WatchedPointerReturned()) {
        qCDebug(lcMoveLoop) << "the compositor gave the pointer back";
        Finish(QCursor::pos());
      }
      return;
    }
    const TPointerState pointer = QueryPointer(FWindow);
    if (!pointer.LeftDown) {
      Finish(pointer.Pos);
      return;
    }
    if (!FSystem) {
      Follow(pointer.Pos);
      return;
    }
    // A manager that accepted the move but leaves the window where it was.
    if (FSystemWorks) return;
    if (WindowPosition(FWindow) != FStartPos) {
      FSystemWorks = true;
      return;
    }
    if ((pointer.Pos - FStartCursor).manhattanLength() < StallDistance) return;
    if (!FStall.isValid())
      FStall.start();
    else if (FStall.elapsed() > StallMs) {
      qCDebug(lcMoveLoop) << "the window manager does not move the window; moving it here";
      CancelSystemMove(FWindow);
      FSystem = false;
      FollowPointerHere();
      Follow(pointer.Pos);
    }
  }

  // The window ends where the button came up, even if the last motion was
  // not followed yet.
  void Finish(QPoint cursor) {
    if (!FSystem) Follow(cursor);
    FLoop.quit();
  }

  void FollowPointerHere() {
    // Wayland grabs for popups only; a pressed button keeps the pointer's
    // events coming to the window anyway.
    if (!PointerReadable()) return;
    FWindow->grabMouse();
    FGrabbed = true;
  }

  void Follow(QPoint cursor) {
    // A placed form follows the pointer only as far as its parent reaches,
    // so the spot it is dragged by can always be reached again.
    if (const QWidget* parent = FWindow->isWindow() ? nullptr : FWindow->parentWidget()) {
      const QRect area(parent->mapToGlobal(QPoint(0, 0)), parent->size());
      cursor =
          QPoint(std::clamp(cursor.x(), area.left(), area.right()), std::clamp(cursor.y(), area.top(), area.bottom()));
    }
    const QPoint target = FStartPos + (cursor - FStartCursor);
    if (FWindow->pos() != target) FWindow->move(target);
  }

  QWidget* FWindow;
  QPoint FStartCursor;
  QPoint FStartPos;
  QEventLoop FLoop;
  QElapsedTimer FStall;
  bool FSystem = false;
  bool FCompositor = false;
  bool FFocusTaken = false;
  bool FPointerTaken = false;
  bool FCompositorAsked = false;
  bool FSystemWorks = false;
  bool FGrabbed = false;
#ifdef KELHEAD_HAVE_WAYLAND_CLIENT
  std::unique_ptr<TWaylandPointerWatch> FPointerWatch;
#endif
};

// Waits a little for Qt to learn where the window ended up, so that mapping
// the cursor into the window right after the move is right.
void AwaitGeometry(QWidget* window, QPoint real) {
  QElapsedTimer waited;
  waited.start();
  while (window->pos() != real && waited.elapsed() < 200)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

}  // namespace

TMovePointerCheck SetMovePointerCheck(TMovePointerCheck check) {
  std::swap(check, ReplacedPointerCheck());
  return check;
}

TMovePointer ReadMovePointer(QWidget& window) {
  const TPointerState state = QueryPointer(&window);
  return {{state.Pos.x(), state.Pos.y()}, state.LeftDown};
}

bool MovePointerReadable() { return PointerReadable(); }

TPoint RunFormMoveLoop(TForm& form) {
  QWidget* window = NativeWidget(form);
  const TPointerState start = QueryPointer(window);
  // The button is already up: there is nothing to follow.
  if (!start.LeftDown) {
    qCDebug(lcMoveLoop) << "no move: the button is already up at" << start.Pos;
    return {form.Left(), form.Top()};
  }
  TMoveTracker(window, start.Pos).Run();
  const QPoint p = WindowPosition(window);
  AwaitGeometry(window, p);
  return {p.x(), p.y()};
}

}  // namespace kelhead
