#include "UndoHistory.h"

#include <algorithm>
#include <cstring>

namespace kelhead {

void TUndoHistory::Reset(std::string state) {
  FState = std::move(state);
  FSteps.clear();
  FCurrent = 0;
}

namespace {

// How many bytes a and b share at their start (from the back: at their end),
// at most limit. Compared a block at a time first: byte by byte, megabytes
// of a large form would take longer than the rest of a keystroke.
std::size_t Shared(std::string_view a, std::string_view b, std::size_t limit, bool fromBack) {
  constexpr std::size_t Block = 4096;
  const auto at = [fromBack](std::string_view s, std::size_t done, std::size_t n) {
    return s.data() + (fromBack ? s.size() - done - n : done);
  };
  std::size_t done = 0;
  while (done + Block <= limit && std::memcmp(at(a, done, Block), at(b, done, Block), Block) == 0) done += Block;
  while (done < limit && *at(a, done, 1) == *at(b, done, 1)) ++done;
  return done;
}

}  // namespace

bool TUndoHistory::Record(std::string_view state) {
  const std::size_t shorter = std::min(FState.size(), state.size());
  const std::size_t head = Shared(FState, state, shorter, false);
  if (head == FState.size() && head == state.size()) return false;  // no change
  // What both share at their end, not counting bytes already shared at the start.
  const std::size_t tail = Shared(FState, state, shorter - head, true);
  TStep step;
  step.At = head;
  step.Before = FState.substr(head, FState.size() - head - tail);
  step.After = state.substr(head, state.size() - head - tail);
  // The state changes where the change is; the rest of its bytes stay.
  FState.replace(head, step.Before.size(), step.After);
  FSteps.erase(FSteps.begin() + std::ptrdiff_t(FCurrent), FSteps.end());
  FSteps.push_back(std::move(step));
  if (FSteps.size() >= MaxStates) FSteps.pop_front();
  FCurrent = FSteps.size();
  return true;
}

const std::string& TUndoHistory::Undo() {
  if (!CanUndo()) return FState;
  const TStep& step = FSteps[--FCurrent];
  FState.replace(step.At, step.After.size(), step.Before);
  return FState;
}

const std::string& TUndoHistory::Redo() {
  if (!CanRedo()) return FState;
  const TStep& step = FSteps[FCurrent++];
  FState.replace(step.At, step.Before.size(), step.After);
  return FState;
}

}  // namespace kelhead
