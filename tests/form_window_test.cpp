// A top-level form and its window: the state it shows in (WindowState), its
// normal bounds while maximised (RestoredBounds), whether it is the active
// window (Active), its size limits, and the band that resizes a borderless
// form from its edges (ResizeBorder). Run on the offscreen platform, whose
// windows maximise and activate as a desktop's do; the resize without a
// window manager follows a stand-in pointer. (Real window managers: tests/e2e.)

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StandardClasses.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/Messages.h>
#include <kelhead/platform/FormMoveLoop_p.h>
#include <kelhead/platform/QtInterop.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

constexpr TRect kDesigned{100, 80, 400, 280};  // 300 x 200

std::string MessageName(std::uint32_t msg) {
  switch (msg) {
    case CM_ACTIVECHANGED:
      return "active";
    case CM_WINDOWSTATECHANGED:
      return "state";
    case WM_LBUTTONDOWN:
      return "down";
    case WM_LBUTTONUP:
      return "up";
    default:
      return {};
  }
}

// Controls that note the messages a form sends them, with the form's state
// and their own width when each came.
using TLog = std::vector<std::string>;

template <class Base>
class TRecording : public Base {
 public:
  TRecording(TComponent* owner, TLog& log, TForm& form) : Base(owner), FLog(log), FForm(form) {}
  void WndProc(TMessage& m) override {
    if (const std::string name = MessageName(m.Msg); !name.empty())
      FLog.push_back(this->Name() + " <" + name + "> active=" + std::to_string(FForm.Active()) +
                     " state=" + std::to_string(FForm.WindowState()) + " width=" + std::to_string(this->Width()));
    Base::WndProc(m);
  }

 private:
  TLog& FLog;
  TForm& FForm;
};

using TRecordingPanel = TRecording<TPanel>;
using TRecordingGraphic = TRecording<TGraphicControl>;

// Handles the window system's events until done() holds (or a generous
// number of rounds passed); returns done().
template <class F>
bool Settle(F done) {
  for (int round = 0; round < 400 && !done(); ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// Handles what the window system has pending, and what that posts in turn.
void Drain() {
  for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
}

TRect WidgetBounds(TForm& form) { return FromQRect(NativeWidget(form)->geometry()); }

// A form with a header strip (alTop), a client panel holding another panel
// holding a windowless control, and an edit box along its right edge.
struct TWindowFixture {
  TLog Log;
  TForm Form{nullptr};
  TRecordingPanel* Header;
  TRecordingPanel* Client;
  TRecordingPanel* Inner;
  TRecordingGraphic* Deep;
  TEdit* Edge;

  explicit TWindowFixture(TFormBorderStyle style = bsNone) {
    Form.SetName("Form1");
    Form.SetBorderStyle(style);
    Form.SetBounds(kDesigned.Left, kDesigned.Top, kDesigned.Width(), kDesigned.Height());
    Header = Add<TRecordingPanel>(&Form, "Header", alTop, 0, 0, 10, 20);
    Client = Add<TRecordingPanel>(&Form, "Client", alClient, 0, 0, 10, 10);
    Inner = Add<TRecordingPanel>(Client, "Inner", alClient, 0, 0, 10, 10);
    Deep = Add<TRecordingGraphic>(Inner, "Deep", alNone, 5, 5, 10, 10);
    Edge = new TEdit(&Form);
    Edge->SetName("Edge");
    Edge->SetParent(Client);
    Edge->SetBounds(200, 50, 100, 21);
    Edge->SetAnchors(AnchorBit(akTop) | AnchorBit(akRight));
  }

  template <class T>
  T* Add(TWinControl* parent, const char* name, TAlign align, int left, int top, int width, int height) {
    T* c = new T(&Form, Log, Form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetAlign(align);
    c->SetBounds(left, top, width, height);
    return c;
  }

  void ShowSettled() {
    Form.Show();
    ASSERT_TRUE(Settle([&] { return NativeWidget(Form)->isVisible() && Form.Active(); }));
    Log.clear();
  }

  // The notes of one kind of message ("state", "active", "down", "up").
  TLog Notes(const std::string& what) const {
    TLog notes;
    for (const std::string& line : Log)
      if (line.find(" <" + what + "> ") != std::string::npos) notes.push_back(line);
    return notes;
  }
};

QRect AvailableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// ---- window state ----

TEST(FormWindowStateTest, SetWindowStateRoundTripsReachesTheWindowAndTellsEveryControl) {
  TWindowFixture f;
  f.ShowSettled();
  QWidget* window = NativeWidget(f.Form);
  TRect shown = kDesigned;
  struct TCase {
    TWindowState State;
    Qt::WindowState Native;
  };
  for (const TCase& c : {TCase{wsMaximized, Qt::WindowMaximized}, TCase{wsMinimized, Qt::WindowMinimized},
                         TCase{wsNormal, Qt::WindowNoState}, TCase{wsMinimized, Qt::WindowMinimized},
                         TCase{wsNormal, Qt::WindowNoState}}) {
    SCOPED_TRACE(WindowStateNames[c.State].Name);
    f.Log.clear();
    f.Form.SetWindowState(c.State);
    EXPECT_EQ(f.Form.WindowState(), c.State);
    EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowStates(c.Native));
    // Once, to every control at every depth, windowed or not.
    auto told = [&] {
      TLog names;
      for (const std::string& line : f.Notes("state")) names.push_back(line.substr(0, line.find(' ')));
      return names;
    };
    EXPECT_EQ(told(), (TLog{"Header", "Client", "Inner", "Deep"}));
    // What the window then does comes back as the same state: no second notice.
    // A minimised window keeps the size it had.
    if (c.State != wsMinimized) shown = c.State == wsMaximized ? FromQRect(AvailableArea()) : kDesigned;
    EXPECT_TRUE(Settle([&] { return f.Form.BoundsRect() == shown; }));
    Drain();
    EXPECT_EQ(f.Form.WindowState(), c.State);
    EXPECT_EQ(told().size(), 4u);
    f.Log.clear();
    f.Form.SetWindowState(c.State);
    EXPECT_TRUE(f.Notes("state").empty());
  }
  EXPECT_THROW(f.Form.SetWindowState(TWindowState(3)), EInvalidOperation);
  EXPECT_EQ(f.Form.WindowState(), wsNormal);
}

TEST(FormWindowStateTest, AFormShownMaximisedFillsTheScreenAndRestoresToItsDesignedBounds) {
  TWindowFixture f;
  f.Form.SetWindowState(wsMaximized);
  EXPECT_FALSE(f.Form.Showing());
  EXPECT_FALSE(NativeWidget(f.Form)->isVisible()) << "setting the state showed the window";
  EXPECT_EQ(f.Form.RestoredBounds(), kDesigned);

  f.Form.Show();
  const TRect area = FromQRect(AvailableArea());
  ASSERT_NE(area, kDesigned);
  ASSERT_TRUE(Settle([&] { return f.Form.BoundsRect() == area; })) << "the form did not follow its window";
  EXPECT_EQ(f.Form.WindowState(), wsMaximized);
  EXPECT_EQ(f.Form.RestoredBounds(), kDesigned);
  // The aligned children fill the new client area; the anchored edit box keeps its distance to the right.
  EXPECT_EQ(f.Header->Width(), area.Width());
  EXPECT_EQ(f.Client->BoundsRect(), (TRect{0, 20, area.Width(), area.Height()}));
  EXPECT_EQ(f.Inner->Width(), area.Width() - 2);  // inside the client panel's bevel
  EXPECT_EQ(f.Edge->Left(), area.Width() - 100);

  f.Form.SetWindowState(wsNormal);
  ASSERT_TRUE(Settle([&] { return f.Form.BoundsRect() == kDesigned; })) << "the form did not come back";
  EXPECT_EQ(WidgetBounds(f.Form), kDesigned);
  EXPECT_EQ(f.Form.RestoredBounds(), kDesigned);
  EXPECT_EQ(f.Client->Width(), kDesigned.Width());
  EXPECT_EQ(f.Edge->Left(), 200);

  // Hidden, moved and maximised again: its normal bounds are the new ones.
  f.Form.Hide();
  f.Form.SetBounds(40, 50, 250, 150);
  f.Form.SetWindowState(wsMaximized);
  EXPECT_EQ(f.Form.RestoredBounds(), (TRect{40, 50, 290, 200}));
  f.Form.Show();
  ASSERT_TRUE(Settle([&] { return f.Form.BoundsRect() == area; }));
  EXPECT_EQ(f.Form.RestoredBounds(), (TRect{40, 50, 290, 200}));
}

// What the window reports comes as messages: each one sets the state and the
// bounds, the children realign, and then every control hears of a new state;
// nothing is pushed back to the window.
TEST(FormWindowStateTest, WindowReportsSetStateAndBoundsWithoutFeedback) {
  TWindowFixture f;
  f.ShowSettled();
  struct TCase {
    const char* Name;
    std::uint32_t Msg;
    std::intptr_t WParam;
    TPoint Param;
    TWindowState State;
    TRect Bounds;
    TLog Notes;  // the client panel's
  };
  const TCase cases[] = {
      {"maximised",
       WM_SIZE,
       SIZE_MAXIMIZED,
       {640, 460},
       wsMaximized,
       {100, 80, 740, 540},
       {"Client <state> active=1 state=2 width=640"}},
      {"moved while maximised", WM_MOVE, 0, {0, 0}, wsMaximized, {0, 0, 640, 460}, {}},
      {"minimised",
       WM_SIZE,
       SIZE_MINIMIZED,
       {0, 0},
       wsMinimized,
       {0, 0, 640, 460},
       {"Client <state> active=1 state=1 width=640"}},
      {"moved while minimised", WM_MOVE, 0, {-32000, -32000}, wsMinimized, {0, 0, 640, 460}, {}},
      {"restored",
       WM_SIZE,
       SIZE_RESTORED,
       {320, 210},
       wsNormal,
       {0, 0, 320, 210},
       {"Client <state> active=1 state=0 width=320"}},
      {"resized", WM_SIZE, SIZE_RESTORED, {330, 220}, wsNormal, {0, 0, 330, 220}, {}},
      {"moved", WM_MOVE, 0, {-20, 15}, wsNormal, {-20, 15, 310, 235}, {}},
      {"an unknown kind", WM_SIZE, 7, {50, 50}, wsNormal, {-20, 15, 310, 235}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    f.Log.clear();
    f.Form.Perform(c.Msg, c.WParam, MakePointParam(c.Param.X, c.Param.Y));
    EXPECT_EQ(f.Form.WindowState(), c.State);
    EXPECT_EQ(f.Form.BoundsRect(), c.Bounds);
    EXPECT_EQ(f.Client->Width(), c.Bounds.Width());
    EXPECT_EQ(f.Client->Height(), c.Bounds.Height() - 20);
    TLog clientNotes;
    for (const std::string& line : f.Notes("state"))
      if (line.starts_with("Client ")) clientNotes.push_back(line);
    EXPECT_EQ(clientNotes, c.Notes);
    EXPECT_EQ(WidgetBounds(f.Form), kDesigned) << "the bounds went back to the window";
  }
}

TEST(FormWindowStateTest, TheFormFollowsItsWindowResizedAndMovedFromOutside) {
  TWindowFixture f;
  f.ShowSettled();
  QWidget* window = NativeWidget(f.Form);
  window->setGeometry(60, 70, 420, 260);
  ASSERT_TRUE(Settle([&] { return f.Form.BoundsRect() == TRect{60, 70, 480, 330}; })) << "the form stayed put";
  EXPECT_EQ(f.Client->Width(), 420);
  EXPECT_EQ(f.Edge->Left(), 320);
  EXPECT_EQ(f.Form.WindowState(), wsNormal);
  EXPECT_TRUE(f.Notes("state").empty());
  // The form still sizes its window itself.
  f.Form.SetBounds(30, 40, 250, 150);
  EXPECT_EQ(WidgetBounds(f.Form), (TRect{30, 40, 280, 190}));
  Drain();
  EXPECT_EQ(f.Form.BoundsRect(), (TRect{30, 40, 280, 190}));
  EXPECT_EQ(WidgetBounds(f.Form), (TRect{30, 40, 280, 190}));
}

// A window manager may make the window screen-sized before it says the window
// is maximised: the normal bounds are still the ones the form had before.
TEST(FormWindowStateTest, RestoredBoundsAreTheNormalOnesThoughTheSizeCameBeforeTheState) {
  TWindowFixture f;
  f.ShowSettled();
  EXPECT_EQ(f.Form.RestoredBounds(), kDesigned);
  QWidget* window = NativeWidget(f.Form);
  const QRect area = AvailableArea();
  window->setGeometry(area);
  window->setWindowState(Qt::WindowMaximized);
  ASSERT_TRUE(Settle([&] { return f.Form.WindowState() == wsMaximized && f.Form.BoundsRect() == FromQRect(area); }));
  EXPECT_EQ(f.Form.RestoredBounds(), kDesigned);
  f.Form.Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(f.Form.RestoredBounds(), kDesigned);
  f.Form.Perform(WM_SIZE, SIZE_RESTORED, MakePointParam(300, 200));
  f.Form.Perform(WM_MOVE, 0, MakePointParam(10, 20));
  EXPECT_EQ(f.Form.RestoredBounds(), (TRect{10, 20, 310, 220}));
}

// ---- activation ----

TEST(FormActiveTest, ActivationReachesEveryControlOfBothForms) {
  TWindowFixture first, second;
  second.Form.SetName("Form2");
  second.Form.SetBounds(450, 80, 200, 150);
  EXPECT_FALSE(first.Form.Active());
  first.Form.Show();
  ASSERT_TRUE(Settle([&] { return first.Form.Active(); })) << "the shown form did not become active";
  EXPECT_EQ(first.Notes("active"),
            (TLog{"Header <active> active=1 state=0 width=300", "Client <active> active=1 state=0 width=300",
                  "Inner <active> active=1 state=0 width=298", "Deep <active> active=1 state=0 width=10"}));
  first.Log.clear();
  second.Form.Show();
  ASSERT_TRUE(Settle([&] { return second.Form.Active() && !first.Form.Active(); }));
  EXPECT_EQ(first.Notes("active"),
            (TLog{"Header <active> active=0 state=0 width=300", "Client <active> active=0 state=0 width=300",
                  "Inner <active> active=0 state=0 width=298", "Deep <active> active=0 state=0 width=10"}));
  // The same news twice is told once.
  first.Log.clear();
  first.Form.Perform(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_TRUE(first.Log.empty());
  first.Form.Perform(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_TRUE(first.Form.Active());
  EXPECT_EQ(first.Notes("active").size(), 4u);
}

TEST(FormActiveTest, APlacedFormIsNeverActive) {
  TWindowFixture host;
  TForm placed(nullptr);
  placed.SetParent(host.Client);
  placed.SetVisible(true);
  host.ShowSettled();
  EXPECT_TRUE(host.Form.Active());
  placed.Perform(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_FALSE(placed.Active());
  placed.Perform(WM_SIZE, SIZE_MAXIMIZED, MakePointParam(500, 400));
  EXPECT_EQ(placed.WindowState(), wsNormal);
}

// ---- size limits ----

TEST(FormWindowLimitsTest, TheWindowKeepsToTheFormsConstraints) {
  TWindowFixture f;
  QWidget* window = NativeWidget(f.Form);
  EXPECT_EQ(window->minimumSize(), QSize(0, 0));
  EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  f.Form.Constraints()->SetMinWidth(150);
  f.Form.Constraints()->SetMaxHeight(250);
  EXPECT_EQ(window->minimumSize(), QSize(150, 0));
  EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, 250));
  f.Form.Constraints()->SetMaxHeight(0);
  EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  // Placed inside a control, the form is sized by that control's layout alone.
  TForm host(nullptr);
  f.Form.SetParent(&host);
  EXPECT_EQ(window->minimumSize(), QSize(0, 0));
  f.Form.SetParent(nullptr);
  EXPECT_EQ(window->minimumSize(), QSize(150, 0));
}

// ---- the resize band ----

QWidget* WidgetAt(QWidget* window, QPoint local) {
  QWidget* child = window->childAt(local);
  return child ? child : window;
}

// A mouse event reaching the widget under a point of the form's window.
void SendMouse(TForm& form, QEvent::Type type, TPoint at, Qt::MouseButtons buttons) {
  QWidget* window = NativeWidget(form);
  const QPoint local(at.X, at.Y);
  QWidget* target = WidgetAt(window, local);
  const QPointF global = window->mapToGlobal(QPointF(local));
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// The pointer cursor shown over a point of the form (none: the widgets' own).
std::string CursorOver(TForm& form, TPoint at) {
  SendMouse(form, QEvent::MouseMove, at, Qt::NoButton);
  const QCursor* cursor = QGuiApplication::overrideCursor();
  if (!cursor) return "none";
  switch (cursor->shape()) {
    case Qt::SizeHorCursor:
      return "horizontal";
    case Qt::SizeVerCursor:
      return "vertical";
    case Qt::SizeFDiagCursor:
      return "falling diagonal";
    case Qt::SizeBDiagCursor:
      return "rising diagonal";
    default:
      return "other";
  }
}

TEST(FormResizeBorderTest, TheBandShowsResizeCursorsOverAnyControl) {
  TWindowFixture f;
  f.Form.SetResizeBorder(5);
  f.ShowSettled();
  struct TCase {
    TPoint At;
    const char* Cursor;
  };
  // Each side's outermost and innermost pixel of the band and the first one
  // past it; the edit box lies along the right edge, the header strip along the top.
  const TCase cases[] = {
      {{299, 80}, "horizontal"},        {{295, 80}, "horizontal"},    {{294, 80}, "none"},
      {{0, 100}, "horizontal"},         {{4, 100}, "horizontal"},     {{5, 100}, "none"},
      {{150, 0}, "vertical"},           {{150, 4}, "vertical"},       {{150, 5}, "none"},
      {{150, 199}, "vertical"},         {{150, 195}, "vertical"},     {{150, 194}, "none"},
      {{298, 198}, "falling diagonal"}, {{1, 1}, "falling diagonal"}, {{298, 3}, "rising diagonal"},
      {{2, 197}, "rising diagonal"},    {{150, 100}, "none"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.At.X) + "," + std::to_string(c.At.Y));
    EXPECT_EQ(CursorOver(f.Form, c.At), c.Cursor);
  }
  // Leaving the window, moving over another one and hiding the window take the cursor back.
  CursorOver(f.Form, {299, 80});
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(NativeWidget(f.Form), &leave);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  TForm other(nullptr);
  other.SetBounds(500, 80, 100, 100);
  other.Show();
  CursorOver(f.Form, {299, 80});
  EXPECT_EQ(CursorOver(other, {50, 50}), "none");
  CursorOver(f.Form, {299, 80});
  f.Form.Hide();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(FormResizeBorderTest, TheBandIsInertWhereTheFormSaysSo) {
  struct TCase {
    const char* Name;
    TFormBorderStyle Style;
    int Band;
    TWindowState State;
  };
  for (const TCase& c : {TCase{"no band", bsNone, 0, wsNormal}, TCase{"a frame", bsSizeable, 5, wsNormal},
                         TCase{"maximised", bsNone, 5, wsMaximized}}) {
    SCOPED_TRACE(c.Name);
    TWindowFixture f(c.Style);
    f.Form.SetResizeBorder(c.Band);
    f.ShowSettled();
    f.Form.SetWindowState(c.State);
    ASSERT_TRUE(Settle([&] { return c.State == wsNormal || f.Form.BoundsRect() == FromQRect(AvailableArea()); }));
    const TPoint corner{f.Form.Width() - 2, f.Form.Height() - 2};
    EXPECT_EQ(CursorOver(f.Form, corner), "none");
    f.Log.clear();
    SendMouse(f.Form, QEvent::MouseButtonPress, {2, 100}, Qt::LeftButton);
    EXPECT_EQ(f.Notes("down").size(), 1u) << "the press did not reach the control";
    SendMouse(f.Form, QEvent::MouseButtonRelease, {2, 100}, Qt::NoButton);
  }
  // Switched on and off again at run time.
  TWindowFixture f;
  f.Form.SetResizeBorder(5);
  f.ShowSettled();
  EXPECT_EQ(CursorOver(f.Form, {299, 100}), "horizontal");
  f.Form.SetResizeBorder(0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(CursorOver(f.Form, {299, 100}), "none");
  f.Form.SetResizeBorder(5);
  f.Form.SetBorderStyle(bsSingle);
  EXPECT_EQ(CursorOver(f.Form, {299, 100}), "none");
}

// Without a display server's resize (the offscreen platform has none, as X11
// without a window manager) the window follows the pointer until the button
// is up, within the constraints, and the form follows its window.
TEST(FormResizeBorderTest, APressInTheBandResizesTheFormWithinItsConstraints) {
  struct TCase {
    const char* Name;
    TPoint Press;  // in the form
    TPoint Travel;
    int MinWidth, MaxWidth;
    TRect Expected;
  };
  const TCase cases[] = {
      {"right edge, over the edit box", {298, 80}, {60, 7}, 0, 0, {100, 80, 460, 280}},
      {"bottom-right corner", {299, 199}, {40, 30}, 0, 0, {100, 80, 440, 310}},
      {"left edge", {1, 100}, {-50, 0}, 0, 0, {50, 80, 400, 280}},
      {"top edge, over the header", {150, 0}, {0, 30}, 0, 0, {100, 110, 400, 280}},
      {"top-left corner", {0, 0}, {20, -10}, 0, 0, {120, 70, 400, 280}},
      {"right edge, up to MaxWidth", {298, 60}, {200, 0}, 0, 380, {100, 80, 480, 280}},
      {"left edge, down to MinWidth", {1, 100}, {280, 0}, 100, 0, {300, 80, 400, 280}},
      {"left edge, up to MaxWidth", {1, 100}, {-200, 0}, 0, 380, {20, 80, 400, 280}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWindowFixture f;
    f.Form.SetResizeBorder(4);
    f.Form.Constraints()->SetMinWidth(c.MinWidth);
    f.Form.Constraints()->SetMaxWidth(c.MaxWidth);
    f.ShowSettled();
    const TPoint pressed = f.Form.WindowToScreen(c.Press);
    int checks = 0;
    SetMovePointerCheck([&]() -> TMovePointer {
      ++checks;
      if (checks == 1) return {{pressed.X + c.Travel.X / 2, pressed.Y + c.Travel.Y / 2}, true};
      return {{pressed.X + c.Travel.X, pressed.Y + c.Travel.Y}, checks < 3};
    });
    SendMouse(f.Form, QEvent::MouseButtonPress, c.Press, Qt::LeftButton);
    SetMovePointerCheck({});
    EXPECT_GE(checks, 3) << "no resize followed the pointer";
    EXPECT_EQ(WidgetBounds(f.Form), c.Expected);
    ASSERT_TRUE(Settle([&] { return f.Form.BoundsRect() == c.Expected; })) << "the form did not follow its window";
    EXPECT_EQ(f.Client->Width(), c.Expected.Width());
    EXPECT_EQ(f.Form.WindowState(), wsNormal);
    // The press and the release that may still come are the resize's, not a control's.
    SendMouse(f.Form, QEvent::MouseButtonRelease, c.Press, Qt::NoButton);
    EXPECT_TRUE(f.Notes("down").empty());
    EXPECT_TRUE(f.Notes("up").empty());
  }
}

// ---- stored forms ----

TEST(FormStoredTest, WindowStateAndResizeBorderAreStoredWhenSetAndReadBack) {
  RegisterStandardClasses();
  TForm form(nullptr);
  form.SetName("Form1");
  const std::string plain = WriteComponent(&form);
  EXPECT_EQ(plain.find("WindowState"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("ResizeBorder"), std::string::npos) << plain;

  form.SetResizeBorder(TForm::MaxResizeBorder);
  form.SetWindowState(wsMaximized);
  const std::string set = WriteComponent(&form);
  EXPECT_NE(set.find("\n  ResizeBorder = 32\n"), std::string::npos) << set;
  EXPECT_NE(set.find("\n  WindowState = wsMaximized\n"), std::string::npos) << set;
  TComponent owner(nullptr);
  auto* back = dynamic_cast<TForm*>(ReadNewComponent(&owner, set, "set.txt"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ResizeBorder(), 32);
  EXPECT_EQ(back->WindowState(), wsMaximized);
  EXPECT_EQ(WriteComponent(back), set);
}

TEST(FormStoredTest, AResizeBorderAbove32IsRefused) {
  RegisterStandardClasses();
  TForm form(nullptr);
  for (int bad : {33, 255, -1}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(form.SetResizeBorder(bad), EInvalidOperation);
    EXPECT_EQ(form.ResizeBorder(), 0);
  }
  TComponent owner(nullptr);
  try {
    ReadNewComponent(&owner, "object Form1: TForm\n  ResizeBorder = 33\nend\n", "wide.txt");
    ADD_FAILURE() << "a band of 33 was read";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("out of range for \"ResizeBorder\" (0..32)"), std::string::npos) << e.what();
  }
}

}  // namespace
