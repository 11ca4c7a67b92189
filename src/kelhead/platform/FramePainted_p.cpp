/*
 * Keeps one program-wide handler in a function-local static; NoteFramePainted runs it after each
 * painted frame, and does nothing while it is empty.
 */
#include <kelhead/platform/FramePainted_p.h>

#include <utility>

namespace kelhead {

namespace {

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void SetFramePaintedHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void NoteFramePainted() {
  if (const auto& handler = Handler()) handler();
}

}  // namespace kelhead
