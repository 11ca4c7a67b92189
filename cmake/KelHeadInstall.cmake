# cmake --install: the three libraries, their public headers under
# include/kelhead/ (folders kept: <kelhead/core/Types.h>, <kelhead/headlabel/KelHeadLabel.h>),
# the CMake package in lib/cmake/KelHead/ and, when built, the programs.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(KELHEAD_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/KelHead)

get_property(layer_targets GLOBAL PROPERTY KELHEAD_LAYER_TARGETS)
install(TARGETS ${layer_targets} kelhead_framework kelhead_control kelhead_design kelhead-formgen
        EXPORT KelHeadTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The public headers only, each layer's from its list in src/CMakeLists.txt.
get_property(public_headers GLOBAL PROPERTY KELHEAD_PUBLIC_HEADERS)
foreach(entry IN LISTS public_headers)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  list(GET entry 1 folder)
  install(FILES ${file} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelhead/${folder})
endforeach()
install(EXPORT KelHeadTargets NAMESPACE KelHead:: DESTINATION ${KELHEAD_INSTALL_CMAKEDIR})

# The package looks for libxcb and libwayland-client again only when the
# framework was built with them.
get_target_property(framework_links kelhead_platform LINK_LIBRARIES)
if("KelHead::xcb" IN_LIST framework_links)
  set(KELHEAD_WITH_XCB TRUE)
else()
  set(KELHEAD_WITH_XCB FALSE)
endif()
if("KelHead::wayland-client" IN_LIST framework_links)
  set(KELHEAD_WITH_WAYLAND_CLIENT TRUE)
else()
  set(KELHEAD_WITH_WAYLAND_CLIENT FALSE)
endif()
configure_package_config_file(cmake/KelHeadConfig.cmake.in ${PROJECT_BINARY_DIR}/KelHeadConfig.cmake
                              INSTALL_DESTINATION ${KELHEAD_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KelHeadConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KelHeadConfig.cmake ${PROJECT_BINARY_DIR}/KelHeadConfigVersion.cmake
              cmake/KelHeadXcb.cmake cmake/KelHeadWaylandClient.cmake cmake/KelHeadEmbedForm.cmake cmake/EmbedResource.cmake cmake/KelHeadAddForm.cmake
        DESTINATION ${KELHEAD_INSTALL_CMAKEDIR})

if(KELHEAD_PROGRAMS)
  install(TARGETS kelhead-demo kelhead-designer kelhead-render kelhead-preview
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# pkg-config: kelhead (the framework and the header label) and kelhead-design.
# The prefix is found from the .pc file's own place, so an install moved
# elsewhere (cmake --install --prefix, a package) still finds itself.
set(KELHEAD_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH KELHEAD_PC_PREFIX_FROM_PCDIR /prefix/${KELHEAD_PC_DIR} /prefix)
string(REGEX REPLACE "/$" "" KELHEAD_PC_PREFIX_FROM_PCDIR "${KELHEAD_PC_PREFIX_FROM_PCDIR}")
set(KELHEAD_PC_REQUIRES Qt6Widgets)
if(KELHEAD_WITH_XCB)
  string(APPEND KELHEAD_PC_REQUIRES " xcb")
endif()
if(KELHEAD_WITH_WAYLAND_CLIENT)
  string(APPEND KELHEAD_PC_REQUIRES " wayland-client")
endif()
configure_file(cmake/kelhead.pc.in ${PROJECT_BINARY_DIR}/kelhead.pc @ONLY)
configure_file(cmake/kelhead-design.pc.in ${PROJECT_BINARY_DIR}/kelhead-design.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kelhead.pc ${PROJECT_BINARY_DIR}/kelhead-design.pc DESTINATION ${KELHEAD_PC_DIR})

# cpack -G DEB (in the build folder): one Debian package, kelhead, with the
# libraries, headers, CMake and pkg-config files and the programs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelhead)
set(CPACK_PACKAGE_VENDOR "KelHead developers")
set(CPACK_PACKAGE_CONTACT "KelHead developers <kelhead@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Header label control, its component framework, a demo and a form designer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
# The programs need the toolkit's run-time libraries; a program built on the
# static libraries needs its development files, as the CMake package's
# find_dependency and the pkg-config file's Requires do.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-base-dev, libxcb1-dev, libwayland-dev")
include(CPack)
