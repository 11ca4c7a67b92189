// The window-move loop behind a header label's FormMove, run off screen with
// a stand-in pointer check, so that each of its two endings is exercised
// alone: the release event while the button still reads down, and the
// pointer check finding the button up when no release event comes.
// (Real pointers and window managers: tests/e2e.)

#include <kelhead/controls/Forms.h>
#include <kelhead/core/Messages.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/FormMoveLoop_p.h>
#include <kelhead/platform/QtInterop.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

using namespace kelhead;

namespace {

constexpr TPoint kFormAt{100, 80};
constexpr TPoint kPressAt{150, 90};  // on the screen, over the label
// How many more checks a loop that missed its ending gets before the test
// ends it the other way, so that a fault fails the test instead of hanging it.
constexpr int kGrace = 50;

TPoint Offset(TPoint p, int dx, int dy) { return {p.X + dx, p.Y + dy}; }

// A borderless form with a header label that moves it; the label's click is
// recorded, with where the form was by then.
struct TMoveFixture {
  TForm Form{nullptr};
  std::vector<std::string> Events;
  TMoveFixture() {
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(kFormAt.X, kFormAt.Y, 200, 100);
    auto* label = new TKelHeadLabel(&Form);
    label->SetParent(&Form);
    label->SetAutoBounds(false);
    label->SetBounds(0, 0, 200, 20);
    label->SetFormMove(true);
    label->SetOnClick([this](TObject*) {
      Events.push_back("OnClick at " + std::to_string(Form.Left()) + "," + std::to_string(Form.Top()));
    });
    Form.Show();
  }
  ~TMoveFixture() { SetMovePointerCheck({}); }

  void Press() {
    Form.Controls()[0]->Perform(WM_LBUTTONDOWN, MK_LBUTTON,
                                MakePointParam(kPressAt.X - kFormAt.X, kPressAt.Y - kFormAt.Y));
  }

  // The left button's release reaching the form's window at a screen point.
  void SendRelease(TPoint at) {
    QWidget* window = NativeWidget(Form);
    const QPointF global(at.X, at.Y);
    QMouseEvent release(QEvent::MouseButtonRelease, window->mapFromGlobal(global), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window, &release);
  }
};

TEST(FormMoveLoopTest, EndsOnTheReleaseEventWhileTheButtonStillReadsDown) {
  TMoveFixture f;
  const TPoint releasedAt = Offset(kPressAt, 30, 20);
  int checks = 0, checksAfterRelease = 0;
  bool answeredUp = false;
  SetMovePointerCheck([&]() -> TMovePointer {
    ++checks;  // the first check is the one that starts the move
    if (checks == 3) {
      f.SendRelease(releasedAt);
      return {releasedAt, true};
    }
    if (checks < 3) return {Offset(kPressAt, 10 * (checks - 1), 5 * (checks - 1)), true};
    // The server has not caught up with the release yet.
    if (++checksAfterRelease < kGrace) return {releasedAt, true};
    answeredUp = true;
    return {releasedAt, false};
  });
  f.Press();
  EXPECT_GE(checks, 3);
  EXPECT_FALSE(answeredUp) << "the release event did not end the move";
  // The window ends where the button came up, and the click comes after that.
  EXPECT_EQ(f.Form.Left(), kFormAt.X + 30);
  EXPECT_EQ(f.Form.Top(), kFormAt.Y + 20);
  EXPECT_EQ(f.Events, std::vector<std::string>{"OnClick at 130,100"});
}

TEST(FormMoveLoopTest, EndsOnThePointerCheckWhenNoReleaseEventComes) {
  TMoveFixture f;
  const TPoint upAt = Offset(kPressAt, 40, 25);
  int checks = 0, checksAfterUp = 0;
  bool releaseNeeded = false;
  SetMovePointerCheck([&]() -> TMovePointer {
    ++checks;
    if (checks <= 4) return {Offset(kPressAt, 10 * (checks - 1), 5 * (checks - 1)), true};
    // From the fifth check on the button is up; no release event ever comes.
    if (++checksAfterUp == kGrace) {
      releaseNeeded = true;
      f.SendRelease(upAt);
    }
    return {upAt, false};
  });
  f.Press();
  EXPECT_GT(checks, 4);
  EXPECT_FALSE(releaseNeeded) << "the pointer check finding the button up did not end the move";
  EXPECT_EQ(f.Form.Left(), kFormAt.X + 40);
  EXPECT_EQ(f.Form.Top(), kFormAt.Y + 25);
  EXPECT_EQ(f.Events, std::vector<std::string>{"OnClick at 140,105"});
}

TEST(FormMoveLoopTest, ButtonAlreadyUpWhenTheMoveStartsMovesNothing) {
  TMoveFixture f;
  int checks = 0;
  SetMovePointerCheck([&]() -> TMovePointer {
    ++checks;
    return {Offset(kPressAt, 60, 60), false};
  });
  f.Press();
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(f.Form.Left(), kFormAt.X);
  EXPECT_EQ(f.Form.Top(), kFormAt.Y);
  EXPECT_EQ(f.Events, std::vector<std::string>{"OnClick at 100,80"});
}

}  // namespace
