// Times a program from outside, as its user sees it: from the moment it is
// started to the moment its first top-level window is mapped on the X server,
// and to the first drawing into that window once mapped (the server's damage
// report, which is when pixels of the program's own first frame exist on the
// screen). Nothing runs inside the program; it is killed once it has drawn.
//
//   first-frame-watch PROGRAM [ARGUMENT...]
//   prints: mapped <ms> drawn <ms>
//
// Windows are watched from their creation (the root window's substructure
// notifications), so a damage object exists before the program can map and
// draw. Qt creates its windows without a background, so the server paints
// nothing into them by itself: the first damage after the map is the
// program's. Without a window manager (as bench/run.sh runs it) top-level
// windows stay children of the root.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

int Fail(const char* what) {
  std::fprintf(stderr, "first-frame-watch: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first-frame-watch PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  // An X server resets when its last client leaves and refuses connections
  // for that moment, as between two runs here: try again for a second.
  int screenNumber = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
  for (int tries = 0; xcb_connection_has_error(x) && tries < 20; ++tries) {
    xcb_disconnect(x);
    usleep(50000);
    x = xcb_connect(nullptr, &screenNumber);
  }
  if (xcb_connection_has_error(x)) return Fail("cannot connect to the X server ($DISPLAY)");
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (!damage || !damage->present) return Fail("the X server has no DAMAGE extension");
  free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));

  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_void_cookie_t selected = xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask);
  if (xcb_generic_error_t* error = xcb_request_check(x, selected)) {
    free(error);
    return Fail("cannot watch the root window");
  }

  const TClock::time_point start = TClock::now();
  const pid_t child = fork();
  if (child < 0) return Fail("cannot start the program");
  if (child == 0) {
    close(xcb_get_file_descriptor(x));
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    _exit(127);
  }

  std::set<xcb_window_t> mapped;
  double mappedAt = -1, drawnAt = -1;
  // A program may end right after drawing; its last notifications may still
  // be on their way, so an ended program gets a moment before it is given up.
  double limitMs = 30000;
  bool ended = false;
  while (drawnAt < 0 && MillisecondsSince(start) < limitMs) {
    xcb_generic_event_t* event = xcb_poll_for_event(x);
    if (!event) {
      if (xcb_connection_has_error(x)) break;
      if (!ended && waitpid(child, nullptr, WNOHANG) == child) {
        ended = true;
        limitMs = MillisecondsSince(start) + 500;
      }
      pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
      poll(&fd, 1, 50);
      continue;
    }
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (created->parent == root) {
        xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(x);
      }
    } else if (type == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (map->event == root && !map->override_redirect) {
        if (mappedAt < 0) mappedAt = MillisecondsSince(start);
        mapped.insert(map->window);
      }
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
      const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
      if (mapped.count(notify->drawable) && notify->area.width > 0 && notify->area.height > 0)
        drawnAt = MillisecondsSince(start);
    }
    free(event);
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  xcb_disconnect(x);
  if (drawnAt < 0)
    return Fail(ended ? "the program ended without drawing a window" : "no window was drawn within 30 s");
  std::printf("mapped %.2f drawn %.2f\n", mappedAt, drawnAt);
  return 0;
}
