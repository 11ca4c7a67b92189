# libwayland-client as the imported target KelHead::wayland-client, when it
# is there: under a Wayland compositor the window-move loop watches the
# pointer on a queue of its own. The build and the installed package both use
# this file, since the static framework library still needs libwayland-client
# when a program links it.
if(NOT TARGET KelHead::wayland-client)
  find_path(KELHEAD_WAYLAND_CLIENT_INCLUDE_DIR wayland-client.h)
  find_library(KELHEAD_WAYLAND_CLIENT_LIBRARY wayland-client)
  if(KELHEAD_WAYLAND_CLIENT_INCLUDE_DIR AND KELHEAD_WAYLAND_CLIENT_LIBRARY)
    add_library(KelHead::wayland-client UNKNOWN IMPORTED)
    set_target_properties(KelHead::wayland-client PROPERTIES
      IMPORTED_LOCATION "${KELHEAD_WAYLAND_CLIENT_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${KELHEAD_WAYLAND_CLIENT_INCLUDE_DIR}")
  endif()
endif()
