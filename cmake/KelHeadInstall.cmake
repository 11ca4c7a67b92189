# cmake --install: the three libraries, their public headers under
# include/kelhead/ (folders kept: <kelhead/core/Types.h>, <kelhead/KelHeadLabel.h>),
# the CMake package in lib/cmake/KelHead/ and, when built, the programs.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(KELHEAD_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/KelHead)

install(TARGETS kelframework kelcontrol keldesign EXPORT KelHeadTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The public headers only, each from its own list in the libraries' CMake files.
get_property(public_headers GLOBAL PROPERTY KELHEAD_PUBLIC_HEADERS)
foreach(entry IN LISTS public_headers)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  list(GET entry 1 relative)
  cmake_path(GET relative PARENT_PATH folder)
  install(FILES ${file} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelhead/${folder})
endforeach()
install(EXPORT KelHeadTargets NAMESPACE KelHead:: DESTINATION ${KELHEAD_INSTALL_CMAKEDIR})

# The package looks for libxcb again only when the framework was built with it.
get_target_property(framework_links kelframework LINK_LIBRARIES)
if("KelHead::xcb" IN_LIST framework_links)
  set(KELHEAD_WITH_XCB TRUE)
else()
  set(KELHEAD_WITH_XCB FALSE)
endif()
configure_package_config_file(cmake/KelHeadConfig.cmake.in ${PROJECT_BINARY_DIR}/KelHeadConfig.cmake
                              INSTALL_DESTINATION ${KELHEAD_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KelHeadConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KelHeadConfig.cmake ${PROJECT_BINARY_DIR}/KelHeadConfigVersion.cmake
              cmake/KelHeadXcb.cmake cmake/KelHeadEmbedForm.cmake cmake/EmbedResource.cmake
        DESTINATION ${KELHEAD_INSTALL_CMAKEDIR})

if(KELHEAD_PROGRAMS)
  install(TARGETS kelhead-demo kelhead-designer kelhead-render kelhead-preview
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
