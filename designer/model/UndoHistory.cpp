#include "UndoHistory.h"

namespace kelhead {

void TUndoHistory::Reset(std::string state) {
  FStates.assign(1, std::move(state));
  FCurrent = 0;
}

bool TUndoHistory::Record(std::string state) {
  if (state == FStates[FCurrent]) return false;
  FStates.erase(FStates.begin() + std::ptrdiff_t(FCurrent) + 1, FStates.end());
  FStates.push_back(std::move(state));
  if (FStates.size() > MaxStates) FStates.pop_front();
  FCurrent = FStates.size() - 1;
  return true;
}

const std::string& TUndoHistory::Undo() {
  if (CanUndo()) --FCurrent;
  return FStates[FCurrent];
}

const std::string& TUndoHistory::Redo() {
  if (CanRedo()) ++FCurrent;
  return FStates[FCurrent];
}

}  // namespace kelhead
