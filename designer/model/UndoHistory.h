#pragma once
// The designed form's states for undo and redo: each is the form's stored
// text after a change, so undoing every change comes back to the bytes the
// form was opened or saved with.

#include <cstddef>
#include <deque>
#include <string>

namespace kelhead {

class TUndoHistory {
 public:
  // The oldest states go once there are more than this many.
  static constexpr std::size_t MaxStates = 200;

  // Starts again from one state, with nothing to undo or redo.
  void Reset(std::string state);
  // The state after a change; what could be redone is gone. A state equal to
  // the current one is no change and is not recorded (false).
  bool Record(std::string state);

  bool CanUndo() const { return FCurrent > 0; }
  bool CanRedo() const { return FCurrent + 1 < FStates.size(); }
  // Steps back or forward and returns the state now current; call only when
  // CanUndo or CanRedo says so.
  const std::string& Undo();
  const std::string& Redo();
  const std::string& Current() const { return FStates[FCurrent]; }

 private:
  std::deque<std::string> FStates{std::string()};
  std::size_t FCurrent = 0;
};

}  // namespace kelhead
