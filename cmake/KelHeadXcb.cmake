# libxcb as the imported target KelHead::xcb, when it is there: the window-move
# loop reads the pointer from the X server on X11. The build and the installed
# package both use this file, since the static framework library still needs
# libxcb when a program links it.
if(NOT TARGET KelHead::xcb)
  find_path(KELHEAD_XCB_INCLUDE_DIR xcb/xcb.h)
  find_library(KELHEAD_XCB_LIBRARY xcb)
  if(KELHEAD_XCB_INCLUDE_DIR AND KELHEAD_XCB_LIBRARY)
    add_library(KelHead::xcb UNKNOWN IMPORTED)
    set_target_properties(KelHead::xcb PROPERTIES
      IMPORTED_LOCATION "${KELHEAD_XCB_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${KELHEAD_XCB_INCLUDE_DIR}")
  endif()
endif()
