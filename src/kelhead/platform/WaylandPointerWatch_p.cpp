// The watch binds a seat of its own from the compositor's registry (the first
// one announced, as the toolkit takes the first for its own input) and asks
// it for a pointer, all on an event queue of its own, over the toolkit's
// connection: the compositor tells every pointer of a client where the
// pointer goes, so ours hears the leave and the enter that the toolkit's
// pointer hears. Reading follows libwayland's rules for several readers of
// one connection: prepare, read only what is already there, dispatch ours.

#include <kelhead/platform/WaylandPointerWatch_p.h>

#include <linux/input-event-codes.h>
#include <poll.h>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kelhead {

namespace {

// Version 5: the pointer's events up to axis_discrete, and a release request
// for both the seat and the pointer.
constexpr std::uint32_t SeatVersion = 5;

}  // namespace

struct TWaylandPointerWatch::TWatch {
  wl_display* Display = nullptr;
  wl_surface* Surface = nullptr;
  wl_event_queue* Queue = nullptr;
  wl_display* DisplayOnQueue = nullptr;
  wl_registry* Registry = nullptr;
  wl_seat* Seat = nullptr;
  std::uint32_t Capabilities = 0;
  wl_pointer* Pointer = nullptr;
  bool Left = false;
  bool Returned = false;
  bool Broken = false;

  TWatch() = default;
  TWatch(const TWatch&) = delete;
  TWatch& operator=(const TWatch&) = delete;

  ~TWatch() {
    if (Pointer) {
      if (wl_pointer_get_version(Pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(Pointer);
      else
        wl_pointer_destroy(Pointer);
    }
    if (Seat) {
      if (wl_seat_get_version(Seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(Seat);
      else
        wl_seat_destroy(Seat);
    }
    if (Registry) wl_registry_destroy(Registry);
    if (DisplayOnQueue) wl_proxy_wrapper_destroy(DisplayOnQueue);
    if (Display) wl_display_flush(Display);
    // Whatever is still queued for the objects above goes with the queue.
    if (Queue) wl_event_queue_destroy(Queue);
  }

  // Dispatches what others read for us, reads what waits on the connection
  // without blocking, and dispatches that too. False once the connection failed.
  bool TakeIn() {
    while (wl_display_prepare_read_queue(Display, Queue) != 0)
      if (wl_display_dispatch_queue_pending(Display, Queue) < 0) return false;
    wl_display_flush(Display);
    pollfd ready{wl_display_get_fd(Display), POLLIN, 0};
    if (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
      if (wl_display_read_events(Display) < 0) return false;
    } else {
      wl_display_cancel_read(Display);
    }
    return wl_display_dispatch_queue_pending(Display, Queue) >= 0;
  }

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* watch = static_cast<TWatch*>(data);
    if (watch->Seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
    watch->Seat =
        static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, SeatVersion)));
    wl_seat_add_listener(watch->Seat, &SeatListener, watch);
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener RegistryListener{Global, GlobalRemove};

  static void SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    static_cast<TWatch*>(data)->Capabilities = capabilities;
  }
  static void SeatName(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener SeatListener{SeatCapabilities, SeatName};

  // A pointer made while the pointer is over the window may hear an enter at
  // once: only an enter after a leave is the pointer coming back.
  static void Enter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
    auto* watch = static_cast<TWatch*>(data);
    if (watch->Left && surface == watch->Surface) watch->Returned = true;
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) { static_cast<TWatch*>(data)->Left = true; }
  static void Motion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
    if (button == BTN_LEFT && state == WL_POINTER_BUTTON_STATE_RELEASED) static_cast<TWatch*>(data)->Returned = true;
  }
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static void AxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static constexpr wl_pointer_listener PointerListener{Enter, Leave,      Motion,   Button,       Axis,
                                                       Frame, AxisSource, AxisStop, AxisDiscrete, AxisValue120};
};

TWaylandPointerWatch::TWaylandPointerWatch(QWindow* window) {
  if (!window || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!native) return;
  auto watch = std::make_unique<TWatch>();
  watch->Display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  watch->Surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
  if (!watch->Display || !watch->Surface) return;
  watch->Queue = wl_display_create_queue(watch->Display);
  watch->DisplayOnQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(watch->Display));
  if (!watch->Queue || !watch->DisplayOnQueue) return;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(watch->DisplayOnQueue), watch->Queue);
  watch->Registry = wl_display_get_registry(watch->DisplayOnQueue);
  if (!watch->Registry) return;
  wl_registry_add_listener(watch->Registry, &TWatch::RegistryListener, watch.get());
  // The first round trip brings the globals, the second the seat's capabilities.
  if (wl_display_roundtrip_queue(watch->Display, watch->Queue) < 0 || !watch->Seat) return;
  if (wl_display_roundtrip_queue(watch->Display, watch->Queue) < 0) return;
  // Asking a seat that never had a pointer for one would end the connection.
  if (!(watch->Capabilities & WL_SEAT_CAPABILITY_POINTER)) return;
  watch->Pointer = wl_seat_get_pointer(watch->Seat);
  if (!watch->Pointer) return;
  wl_pointer_add_listener(watch->Pointer, &TWatch::PointerListener, watch.get());
  wl_display_flush(watch->Display);
  FWatch = std::move(watch);
}

TWaylandPointerWatch::~TWaylandPointerWatch() = default;

bool TWaylandPointerWatch::PointerReturned() {
  if (!FWatch) return false;
  TWatch& watch = *FWatch;
  if (!watch.Returned && !watch.Broken && !watch.TakeIn()) watch.Broken = true;
  return watch.Returned;
}

}  // namespace kelhead
