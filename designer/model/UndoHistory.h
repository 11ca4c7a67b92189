#pragma once
// The designed form's states for undo and redo: each is the form's stored
// text after a change, so undoing every change comes back to the bytes the
// form was opened or saved with.
//
// Only the current state is kept whole; each step keeps what its change
// replaced and with what (the bytes between the parts the two states share
// at their start and at their end), so a change of one property of a large
// form costs the history that property's lines, not the form.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace kelhead {

class TUndoHistory {
 public:
  // The oldest states go once there are more than this many.
  static constexpr std::size_t MaxStates = 200;

  // Starts again from one state, with nothing to undo or redo.
  void Reset(std::string state);
  // The state after a change; what could be redone is gone. A state equal to
  // the current one is no change and is not recorded (false).
  bool Record(std::string_view state);

  bool CanUndo() const { return FCurrent > 0; }
  bool CanRedo() const { return FCurrent < FSteps.size(); }
  // Steps back or forward and returns the state now current; call only when
  // CanUndo or CanRedo says so.
  const std::string& Undo();
  const std::string& Redo();
  const std::string& Current() const { return FState; }

 private:
  // One change: at At, the state before held Before where the state after holds After.
  struct TStep {
    std::size_t At = 0;
    std::string Before;
    std::string After;
  };

  std::string FState;
  std::deque<TStep> FSteps;  // the changes from the oldest state kept
  std::size_t FCurrent = 0;  // how many of them FState has
};

}  // namespace kelhead
