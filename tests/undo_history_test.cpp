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

// A step keeps only the bytes between what two states share at their start
// and at their end; those two parts may overlap in either state, and either
// may be all of it.
TEST(UndoHistoryTest, EachStepGivesBothStatesBackByteForByte) {
  const struct {
    const char* Name;
    std::string Before, After;
  } cases[] = {
      {"a value changed inside", "Left = 8\nTop = 40\n", "Left = 16\nTop = 40\n"},
      {"the first byte", "abc", "xbc"},
      {"the last byte", "abc", "abx"},
      {"a repeated byte added: start and end share it", "aa", "aaa"},
      {"a repeated byte taken away", "aaa", "aa"},
      {"a line repeated", "end\nend\n", "end\nend\nend\n"},
      {"from nothing", "", "object A: TForm\nend\n"},
      {"to nothing", "object A: TForm\nend\n", ""},
      {"a middle taken out between the same bytes", "abcab", "ab"},
      {"all of it replaced", "abc", "xyz"},
      {"a long shared start and end", std::string(10000, 'x') + "1" + std::string(9000, 'y'),
       std::string(10000, 'x') + "22" + std::string(9000, 'y')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TUndoHistory history;
    history.Reset(c.Before);
    ASSERT_TRUE(history.Record(c.After));
    EXPECT_EQ(history.Current(), c.After);
    EXPECT_EQ(history.Undo(), c.Before);
    EXPECT_EQ(history.Redo(), c.After);
    // And again after a further change, undone in two steps.
    ASSERT_TRUE(history.Record(c.Before + "!"));
    EXPECT_EQ(history.Undo(), c.After);
    EXPECT_EQ(history.Undo(), c.Before);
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
