// Mouse events with their button, shift state and position, and manual drag
// and drop between the controls of a form, driven by messages as the
// windowing layer sends them (the control holding the capture gets the moves
// and the release).

#include <kelhead/controls/DragDrop_p.h>
#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/Messages.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// Keeps every logged line in the order the handlers ran, so a test can compare the whole sequence
// at once.
struct TLog {
  std::vector<std::string> Lines;
  void Add(const std::string& s) { Lines.push_back(s); }
};

// A null object logs as "none", which is how a drag that ends on no target shows up; any other
// sender is treated as a TComponent.
std::string NameOf(TObject* o) { return o ? static_cast<TComponent*>(o)->Name() : "none"; }
std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
// Any button that is neither left nor right logs as "middle".
const char* ButtonName(TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; }

// The handlers hold the log by reference, so the log must stay alive while the control can still
// raise these events.
void LogMouse(TControl& c, TLog& log) {
  c.SetOnMouseDown([&log](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    log.Add(NameOf(s) + " down " + ButtonName(b) + " " + std::to_string(shift) + " " + At(x, y));
  });
  c.SetOnMouseUp([&log](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    log.Add(NameOf(s) + " up " + ButtonName(b) + " " + std::to_string(shift) + " " + At(x, y));
  });
  c.SetOnMouseMove([&log](TObject* s, TShiftState shift, int x, int y) {
    log.Add(NameOf(s) + " move " + std::to_string(shift) + " " + At(x, y));
  });
}

// Each case expects exactly one event: a double click logs as a down, a move carries its negative
// x unchanged, and the shift value is logged as a number.
TEST(MouseEventsTest, EachMessageRaisesItsEventWithButtonShiftAndPosition) {
  struct TCase {
    std::uint32_t Msg;
    std::intptr_t Keys;
    int X, Y;
    const char* Logged;
  };
  const TCase cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 3, 4, "down left 5 3,4"},
      {WM_LBUTTONUP, MK_SHIFT, 3, 4, "up left 4 3,4"},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, 7, 1, "down left 1 7,1"},
      {WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 9, 2, "down right 10 9,2"},
      {WM_RBUTTONUP, 0, 9, 2, "up right 0 9,2"},
      {WM_MBUTTONDOWN, MK_MBUTTON, 1, 1, "down middle 16 1,1"},
      {WM_MBUTTONUP, 0, 1, 1, "up middle 0 1,1"},
      {WM_MOUSEMOVE, MK_LBUTTON, -2, 30, "move 1 -2,30"},
  };
  TForm form(nullptr);
  // A windowless label, a header label and a panel must all turn the same messages into the same
  // events; the form owns and frees all three.
  TControl* controls[] = {new TLabel(&form), new TKelHeadLabel(&form), new TPanel(&form)};
  for (TControl* c : controls) {
    // The class name becomes the control's name, so each log line says which control raised it.
    c->SetName(c->ClassInfo().Name);
    c->SetParent(&form);
    SCOPED_TRACE(c->Name());
    for (const TCase& k : cases) {
      TLog log;
      // The handlers are set again for every case, so they write into that case's fresh log rather
      // than the one from the case before.
      LogMouse(*c, log);
      c->Perform(k.Msg, k.Keys, MakePointParam(k.X, k.Y));
      EXPECT_EQ(log.Lines, std::vector<std::string>{c->Name() + " " + k.Logged});
    }
  }
}

// Records the window move instead of running it.
class TMoveLogForm : public TForm {
 public:
  explicit TMoveLogForm(TLog& log) : TForm(nullptr), FLog(log) {}

 protected:
  // Only logs instead of running a real move loop, which keeps the test from waiting on the mouse
  // and marks where in the order the move happened.
  void RunMoveLoop() override { FLog.Add("window move"); }

 private:
  TLog& FLog;
};

TEST(MouseEventsTest, HeadLabelPressRaisesMouseDownThenMovesTheWindowThenClicks) {
  TLog log;
  TMoveLogForm form(log);
  form.Handle();  // a window to move
  auto* head = new TKelHeadLabel(&form);
  head->SetName("H");
  head->SetParent(&form);
  head->SetBounds(0, 0, 100, 20);
  // With FormMove on, a left press runs the form's move loop.
  head->SetFormMove(true);
  LogMouse(*head, log);
  head->SetOnClick([&log](TObject*) { log.Add("click"); });
  head->SetOnDblClick([&log](TObject*) { log.Add("double click"); });
  head->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(10, 5));
  head->Perform(WM_LBUTTONUP, 0, MakePointParam(10, 5));
  head->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakePointParam(10, 5));
  // The click comes straight after the move loop and before the up message the test sends next;
  // the double-click press runs no move.
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"H down left 1 10,5", "window move", "click", "H up left 0 10,5",
                                                 "H down left 1 10,5", "double click"}));
}

// A form class whose published methods stored forms bind by name.
std::vector<std::string> gCalls;
class TMouseForm : public TForm {
 public:
  using TForm::TForm;
  // The static local builds and registers the class info only once, on the first call.
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info = [] {
      // Starts from a copy of TForm's info, so the form keeps every inherited property and adds
      // only the three methods below.
      TClassInfo c = TForm::StaticClassInfo();
      c.Name = "TMouseForm";
      c.Parent = &TForm::StaticClassInfo();
      for (const char* name : {"HeadMouseDown", "HeadMouseMove", "HeadDragOver"})
        c.Methods.push_back({name, [name](TPersistent*, TObject* sender) {
                               gCalls.push_back(std::string(name) + " from " + NameOf(sender));
                             }});
      // Lets the reader create this class from the class name that appears in the text.
      c.Create = [](TComponent* owner) -> TComponent* { return new TMouseForm(owner); };
      RegisterClass(c);
      return c;
    }();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

TEST(MouseEventsTest, StoredFormsBindMouseAndDragEventsToPublishedMethodsByName) {
  // Registers TMouseForm before reading, because the reader finds classes by name.
  TMouseForm::StaticClassInfo();
  const std::string text =
      "object F: TMouseForm\n"
      "  object H: TKelHeadLabel\n"
      "    OnDragOver = HeadDragOver\n"
      "    OnMouseDown = HeadMouseDown\n"
      "    OnMouseMove = HeadMouseMove\n"
      "  end\n"
      "end\n";
  TComponent owner(nullptr);
  auto* form = static_cast<TForm*>(ReadNewComponent(&owner, text, "mouse.txt"));
  auto* head = static_cast<TKelHeadLabel*>(form->FindComponent("H"));
  // The handler keeps the method's name so the writer can store it back.
  EXPECT_EQ(head->OnMouseDown().MethodName, "HeadMouseDown");
  gCalls.clear();
  head->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(1, 1));
  head->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(2, 1));
  // HeadDragOver is bound but never called, because no drag takes place.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"HeadMouseDown from H", "HeadMouseMove from H"}));
  const std::string written = WriteComponent(form);
  EXPECT_NE(written.find("    OnDragOver = HeadDragOver\n    OnMouseDown = HeadMouseDown\n    OnMouseMove = "
                         "HeadMouseMove\n"),
            std::string::npos)
      << written;

  try {
    ReadNewComponent(&owner, "object F: TMouseForm\n  object H: TKelHeadLabel\n    OnMouseUp = Nowhere\n  end\nend\n",
                     "mouse.txt");
    ADD_FAILURE() << "accepted";
  } catch (const EFormError& e) {
    EXPECT_EQ(std::string(e.what()), "mouse.txt:3:17: unknown method Nowhere of TMouseForm");
  }
}

// ---- drag and drop ----

// A form with a source S (windowless, 10,10 50x20), a panel P (100,0 100x100)
// holding a target T (10,10 40x20), every drag event logged.
struct TDragFixture {
  // Declared first so it is destroyed last, after Form and the handlers that write to it.
  TLog Log;
  // Built before S, P and T, which are created with it as their owner.
  TForm Form{nullptr};
  TKelHeadLabel* S = new TKelHeadLabel(&Form);
  TPanel* P = new TPanel(&Form);
  TLabel* T = new TLabel(&Form);
  // T's OnDragOver reads this on every call, so a test can change it after construction.
  bool TargetAccepts = true;

  TDragFixture() {
    Form.SetBounds(0, 0, 300, 200);
    S->SetName("S");
    S->SetParent(&Form);
    // Turned off so the 50 x 20 bounds set next are kept; the same reason applies to T's AutoSize.
    S->SetAutoBounds(false);
    S->SetBounds(10, 10, 50, 20);
    P->SetName("P");
    P->SetParent(&Form);
    P->SetBounds(100, 0, 100, 100);
    T->SetName("T");
    T->SetParent(P);
    T->SetAutoSize(false);
    T->SetBounds(10, 10, 40, 20);
    for (TControl* c : {static_cast<TControl*>(S), static_cast<TControl*>(T)}) {
      c->SetOnStartDrag([this](TObject* s) { Log.Add("start " + NameOf(s)); });
      c->SetOnEndDrag([this](TObject* s, TObject* target, int x, int y) {
        Log.Add("end " + NameOf(s) + " on " + NameOf(target) + " " + At(x, y));
      });
      c->SetOnDragDrop([this](TObject* s, TObject* source, int x, int y) {
        Log.Add("drop " + NameOf(source) + " on " + NameOf(s) + " " + At(x, y));
      });
    }
    T->SetOnDragOver([this](TObject* s, TObject* source, int x, int y, TDragState state, bool& accept) {
      // The index depends on TDragState listing enter, leave and move in that order.
      const char* names[] = {"enter", "leave", "move"};
      // Logs the cursor as it was before this event's answer: in the first test, entering T logs
      // -13 (crNoDrop, carried over from S) and the next move logs -12 (crDrag).
      Log.Add(std::string(names[state]) + " " + NameOf(s) + " from " + NameOf(source) + " " + At(x, y) + " cursor " +
              std::to_string(DragCursorNow()));
      accept = TargetAccepts;
    });
    S->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int, int) { Log.Add("S up"); });
  }
  // Positions in S's coordinates, as the capture delivers them.
  void Press(int x, int y) { S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(x, y)); }
  // S sits at 10,10 on the form, so S's 105,5 is form 115,15; T's form origin is 110,10, which
  // gives T's 5,5.
  void Move(int x, int y) { S->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakePointParam(x, y)); }
  void Release(int x, int y) { S->Perform(WM_LBUTTONUP, 0, MakePointParam(x, y)); }
};

TEST(DragDropTest, ADragPastTheThresholdEntersMovesOverAndDropsOnATarget) {
  TDragFixture f;
  // BeginDrag(false) only arms the drag; it starts once the mouse has moved far enough from the
  // press.
  f.S->SetOnMouseDown([&f](TObject*, TMouseButton, TShiftState, int, int) { f.S->BeginDrag(false); });
  f.Press(5, 5);
  // Moving from 5,5 to 8,7 is 3 and 2 pixels away; moving to 20,5 is 15 pixels, which starts the
  // drag.
  f.Move(8, 7);  // under the threshold of 5 pixels: no drag yet
  EXPECT_TRUE(f.Log.Lines.empty());
  EXPECT_FALSE(f.S->Dragging());
  f.Move(20, 5);  // still over S, which takes no drops
  EXPECT_TRUE(f.S->Dragging());
  EXPECT_EQ(DragCursorNow(), crNoDrop);
  f.Move(105, 5);  // T at form 110,10: T's 5,5
  f.Move(106, 7);
  EXPECT_EQ(DragCursorNow(), crDrag);
  f.Release(106, 7);
  EXPECT_FALSE(f.S->Dragging());
  EXPECT_EQ(DragCursorNow(), crDefault);
  // On release, the leave comes first with the cursor already back to 0, then the drop, then the
  // end; the release raises no OnMouseUp.
  EXPECT_EQ(f.Log.Lines, (std::vector<std::string>{
                             "start S",
                             "enter T from S 5,5 cursor -13",
                             "move T from S 6,7 cursor -12",
                             "leave T from S 6,7 cursor 0",
                             "drop S on T 6,7",
                             "end S on T 6,7",
                         }));
}

TEST(DragDropTest, ARefusingTargetGetsNoDropAndTheSourceEndsOnNothing) {
  TDragFixture f;
  f.TargetAccepts = false;
  f.Press(5, 5);
  // BeginDrag(true) starts at once, with no threshold.
  f.S->BeginDrag(true);
  f.Move(105, 5);
  EXPECT_EQ(DragCursorNow(), crNoDrop);
  f.Move(170, 5);  // off T, onto the panel (form 180,15): T is left
  f.Release(170, 5);
  // The leave uses T's coordinates (form 180,15 minus 110,10), and the end uses P's coordinates
  // (180,15 minus 100,0), because P accepts nothing.
  EXPECT_EQ(f.Log.Lines, (std::vector<std::string>{
                             "start S",
                             "enter T from S 5,5 cursor -13",
                             "leave T from S 70,5 cursor -13",
                             "end S on none 80,15",
                         }));
}

TEST(DragDropTest, AReleaseBeforeTheThresholdIsAPlainRelease) {
  TDragFixture f;
  f.Press(5, 5);
  // With a threshold of 10, moving 7 pixels never starts a drag, so the release is only an
  // ordinary mouse up.
  f.S->BeginDrag(false, 10);
  f.Move(12, 5);
  f.Release(12, 5);
  EXPECT_FALSE(f.S->Dragging());
  EXPECT_EQ(f.Log.Lines, std::vector<std::string>{"S up"});
}

TEST(DragDropTest, EndDragFromCodeDropsOrCancels) {
  TDragFixture f;
  // A drag can start from code with no press; EndDrag(false) cancels it at the target, and
  // EndDrag(true) drops there.
  f.S->BeginDrag(true);
  f.Move(105, 5);
  f.S->EndDrag(false);
  f.S->BeginDrag(true);
  f.Move(106, 6);
  f.S->EndDrag(true);
  EXPECT_EQ(f.Log.Lines, (std::vector<std::string>{
                             "start S",
                             "enter T from S 5,5 cursor -13",
                             "leave T from S 5,5 cursor 0",
                             "end S on none 5,5",
                             "start S",
                             "enter T from S 6,6 cursor -13",
                             "leave T from S 6,6 cursor 0",
                             "drop S on T 6,6",
                             "end S on T 6,6",
                         }));
}

TEST(DragDropTest, ATargetFreedByItsHandlerEndsTheDragOnNothing) {
  TDragFixture f;
  f.T->SetOnDragOver([&f](TObject* s, TObject*, int, int, TDragState, bool& accept) {
    accept = true;
    // Freeing the target inside its own OnDragOver must leave no target held, so no leave or drop
    // reaches it later.
    delete static_cast<TLabel*>(s);
  });
  f.S->BeginDrag(true);
  f.Move(105, 5);
  EXPECT_EQ(DragTargetNow(), nullptr);
  f.Release(105, 5);
  ASSERT_EQ(f.Log.Lines.size(), 2u);
  // Only the start of the line is checked: rfind at position 0 tests for a prefix, and the
  // coordinates are left free.
  EXPECT_EQ(f.Log.Lines[1].rfind("end S on none", 0), 0u) << f.Log.Lines[1];
}

TEST(DragDropTest, ASourceFreedByTheDropHandlerGetsNoEndEvent) {
  TDragFixture f;
  f.T->SetOnDragDrop([&f](TObject*, TObject* source, int, int) {
    f.Log.Add("drop");
    // Once the drop handler frees the source, no end event follows and the cursor still goes back
    // to the default.
    delete static_cast<TKelHeadLabel*>(source);
  });
  f.S->BeginDrag(true);
  f.Move(105, 5);
  f.Release(105, 5);
  EXPECT_EQ(f.Log.Lines.back(), "drop");
  EXPECT_EQ(f.Form.FindComponent("S"), nullptr);
  EXPECT_EQ(DragCursorNow(), crDefault);
}

}  // namespace
