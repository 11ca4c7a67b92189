// The designer's undo history: a sequence of recorded states, stepped back
// and forward, with redo lost on a new change and the oldest states dropped.

#include "UndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelhead;

namespace {

struct TStep {
  char Op;            // 'r' record State, 'u' undo, 'd' redo
  const char* State;  // for 'r'
  const char* Current;
  bool CanUndo, CanRedo;
};

TEST(UndoHistoryTest, StepsThroughRecordedStates) {
  const std::vector<TStep> steps = {
      {'u', nullptr, "saved", false, false},                                // nothing to undo: stays
      {'r', "a", "a", true, false},          {'r', "a", "a", true, false},  // the same state again is no change
      {'r', "b", "b", true, false},          {'u', nullptr, "a", true, true},
      {'u', nullptr, "saved", false, true},  // back to the bytes opened with
      {'u', nullptr, "saved", false, true},  {'d', nullptr, "a", true, true},
      {'d', nullptr, "b", true, false},      {'d', nullptr, "b", true, false},
      {'u', nullptr, "a", true, true},       {'r', "c", "c", true, false},  // a new change drops what could be redone
      {'u', nullptr, "a", true, true},       {'u', nullptr, "saved", false, true},
  };
  TUndoHistory history;
  history.Reset("saved");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TStep& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (s.Op == 'r') history.Record(s.State);
    if (s.Op == 'u' && history.CanUndo()) history.Undo();
    if (s.Op == 'd' && history.CanRedo()) history.Redo();
    EXPECT_EQ(history.Current(), s.Current);
    EXPECT_EQ(history.CanUndo(), s.CanUndo);
    EXPECT_EQ(history.CanRedo(), s.CanRedo);
  }
}

TEST(UndoHistoryTest, KeepsTheNewestStatesOnly) {
  TUndoHistory history;
  history.Reset("0");
  const int changes = int(TUndoHistory::MaxStates) + 10;
  for (int i = 1; i <= changes; ++i) history.Record(std::to_string(i));
  int undone = 0;
  while (history.CanUndo()) {
    history.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, int(TUndoHistory::MaxStates) - 1);
  EXPECT_EQ(history.Current(), std::to_string(changes - int(TUndoHistory::MaxStates) + 1));
  history.Reset("fresh");
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Current(), "fresh");
}

}  // namespace
