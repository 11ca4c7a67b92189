#pragma once
// The seat's pointer over one window, as a Wayland compositor tells it to a
// pointer and an event queue of our own: the toolkit's listeners and queue
// stay as they are. The toolkit's Wayland plugin (Qt 6.4) drops an enter that
// closely follows a leave; the move loop still needs to see it, since that is
// how KWin ends a move by nothing (a still click on a title bar it was asked
// to move on the press).

#include <memory>

class QWindow;

namespace kelhead {

class TWaylandPointerWatch {
 public:
  // Starts watching the pointer of the compositor's first seat. Inactive where
  // the toolkit does not speak Wayland, the window has no surface or the seat
  // no pointer.
  explicit TWaylandPointerWatch(QWindow* window);
  ~TWaylandPointerWatch();
  TWaylandPointerWatch(const TWaylandPointerWatch&) = delete;
  TWaylandPointerWatch& operator=(const TWaylandPointerWatch&) = delete;

  bool Active() const { return FWatch != nullptr; }

  // Takes in what the compositor sent, without waiting. True once the pointer
  // came back to the window after leaving it, or a button came up over it.
  bool PointerReturned();

 private:
  struct TWatch;
  std::unique_ptr<TWatch> FWatch;
};

}  // namespace kelhead
