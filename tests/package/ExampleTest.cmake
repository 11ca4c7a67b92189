# Builds examples/minimal the two ways a program uses KelHead and runs it
# without a display, checking the picture it writes.
#   MODE=install       installs this build into WORK/prefix and builds the
#                      example on its own with find_package(KelHead), and a
#                      shared library that links the package
#   MODE=subdirectory  builds the example in a project that adds KelHead with
#                      add_subdirectory, GoogleTest and Google Benchmark
#                      made unavailable
# Also: SOURCE_DIR, BINARY_DIR (this build), WORK, GENERATOR, CXX_COMPILER,
# CXX_FLAGS, EXE_LINKER_FLAGS.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# The example (and, with add_subdirectory, the libraries too) is built without
# optimisation or debug information: the test is about the package, and this
# keeps it quick.
set(configure_options -G "${GENERATOR}" -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")

if(MODE STREQUAL "install")
  set(prefix "${WORK}/prefix")
  run("${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${prefix}")
  foreach(file lib/cmake/KelHead/KelHeadConfig.cmake lib/cmake/KelHead/KelHeadConfigVersion.cmake
               lib/cmake/KelHead/KelHeadTargets.cmake lib/cmake/KelHead/KelHeadEmbedForm.cmake
               lib/cmake/KelHead/KelHeadAddForm.cmake
               lib/libkelhead-core.a lib/libkelhead-graphics.a lib/libkelhead-controls.a
               lib/libkelhead-stored.a lib/libkelhead-platform.a lib/libkelhead-property-editors.a
               lib/libkelhead-headlabel.a lib/libkelhead-headlabel-editors.a
               lib/pkgconfig/kelhead.pc lib/pkgconfig/kelhead-design.pc
               include/kelhead/core/Types.h include/kelhead/controls/Forms.h include/kelhead/headlabel/KelHeadLabel.h
               include/kelhead/design/PropertyEditors.h include/kelhead/headlabel/design/AboutProperty.h
               include/kelhead/platform/Platform.h
               bin/kelhead-formgen bin/kelhead-designer bin/kelhead-render bin/kelhead-preview)
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  # Internals stay out: every private header is named *_p.h (the Qt bridge,
  # test seams, painting helpers, the start-up hook).
  file(GLOB_RECURSE internal RELATIVE "${prefix}" "${prefix}/include/*_p.h")
  file(GLOB_RECURSE installed_headers RELATIVE "${prefix}" "${prefix}/include/*.h")
  list(LENGTH installed_headers installed_count)
  if(installed_count LESS 40)
    message(FATAL_ERROR "only ${installed_count} headers installed: ${installed_headers}")
  endif()
  if(internal)
    message(FATAL_ERROR "internal headers installed: ${internal}")
  endif()
  file(GLOB outside_root RELATIVE "${prefix}/include" "${prefix}/include/*")
  if(NOT outside_root STREQUAL "kelhead")
    message(FATAL_ERROR "the headers must all be under include/kelhead/, found: ${outside_root}")
  endif()
  # Only the fresh prefix may provide the package.
  run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/minimal" -B "${WORK}/build" ${configure_options}
      "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  file(STRINGS "${WORK}/build/CMakeCache.txt" found REGEX "^KelHead_DIR:")
  if(NOT found STREQUAL "KelHead_DIR:PATH=${prefix}/lib/cmake/KelHead")
    message(FATAL_ERROR "the package was found elsewhere: ${found}")
  endif()
  set(example_dir "${WORK}/build")

  # A shared library (a plug-in) links the static libraries, and mixes a
  # widget of its own with the framework's through QtInterop.h.
  file(WRITE "${WORK}/plugin/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.25)
project(KelHeadPlugin LANGUAGES CXX)
find_package(KelHead 2 REQUIRED)
add_library(kelhead-plugin SHARED Plugin.cpp)
target_link_libraries(kelhead-plugin PRIVATE KelHead::Control Qt6::Widgets)
]=])
  file(WRITE "${WORK}/plugin/Plugin.cpp" [=[
#include <QWidget>

#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/QtInterop.h>

extern "C" QWidget* PluginWidget(kelhead::TWinControl& control) {
  kelhead::RegisterKelHeadLabel();
  return kelhead::NativeWidget(control);
}
]=])
  run("${CMAKE_COMMAND}" -S "${WORK}/plugin" -B "${WORK}/plugin-build" ${configure_options}
      "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  run("${CMAKE_COMMAND}" --build "${WORK}/plugin-build")

  # Someone else's program: Xlib first, then every public header (together
  # and each on its own), with global names of its own such as Application
  # and MulDiv.
  run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/package/consumer" -B "${WORK}/consumer-build" ${configure_options}
      "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  run("${CMAKE_COMMAND}" --build "${WORK}/consumer-build" -j2)
  run("${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
      "${WORK}/consumer-build/kelhead-consumer")

  # The same program's main part built with pkg-config alone, linked by each
  # linker a Linux toolchain offers: the package names no linker option.
  file(WRITE "${WORK}/pkgconfig/Main.cpp" [=[
#include <kelhead/controls/Forms.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/Platform.h>

int main() {
  kelhead::InstallPlatform();
  kelhead::Application()->Initialize();
  kelhead::TForm form(nullptr);
  auto* label = new kelhead::TKelHeadLabel(&form);
  label->SetParent(&form);
  label->SetCaption("pkg-config");
  return label->Caption() == "pkg-config" ? 0 : 1;
}
]=])
  set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
  execute_process(COMMAND pkg-config --cflags --libs kelhead
                  RESULT_VARIABLE result OUTPUT_VARIABLE flags ERROR_VARIABLE error
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know kelhead: ${error}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(linkers default)
  foreach(linker gold lld)
    find_program(have_${linker} ld.${linker})
    if(have_${linker})
      list(APPEND linkers ${linker})
    else()
      message(STATUS "no ld.${linker} here: the pkg-config build is not linked with it")
    endif()
  endforeach()
  foreach(linker IN LISTS linkers)
    set(choice "")
    if(NOT linker STREQUAL "default")
      set(choice "-fuse-ld=${linker}")
    endif()
    run("${CXX_COMPILER}" "${WORK}/pkgconfig/Main.cpp" -o "${WORK}/pkgconfig/main-${linker}" ${choice} ${flags})
    run("${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
        "${WORK}/pkgconfig/main-${linker}")
    message(STATUS "the pkg-config program links with the ${linker} linker and runs")
  endforeach()
  list(LENGTH linkers linker_count)
  if(linker_count LESS 2)
    message(FATAL_ERROR "no second linker (gold or lld) to build the pkg-config program with")
  endif()
elseif(MODE STREQUAL "subdirectory")
  run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/package/subproject" -B "${WORK}/build" ${configure_options}
      "-DKELHEAD_SOURCE_DIR=${SOURCE_DIR}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
  set(example_dir "${WORK}/build/minimal")
else()
  message(FATAL_ERROR "MODE must be install or subdirectory")
endif()
run("${CMAKE_COMMAND}" --build "${WORK}/build" -j2)

# No display at all: the example writes its window as kelhead-minimal.png.
set(run_dir "${WORK}/run")
file(MAKE_DIRECTORY "${run_dir}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        "${example_dir}/kelhead-minimal"
                WORKING_DIRECTORY "${run_dir}" TIMEOUT 120
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kelhead-minimal failed (${result}):\n${output}")
endif()
set(picture "${run_dir}/kelhead-minimal.png")
if(NOT EXISTS "${picture}")
  message(FATAL_ERROR "kelhead-minimal wrote no picture:\n${output}")
endif()
# The PNG header's size is the window's, 280 x 90 logical pixels at scale 1.
file(READ "${picture}" header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452(........)(........)$")
  message(FATAL_ERROR "kelhead-minimal.png is not a PNG file")
endif()
math(EXPR width "0x${CMAKE_MATCH_1}")
math(EXPR height "0x${CMAKE_MATCH_2}")
if(NOT width EQUAL 280 OR NOT height EQUAL 90)
  message(FATAL_ERROR "kelhead-minimal.png is ${width} x ${height}, not the window's 280 x 90")
endif()
message(STATUS "kelhead-minimal built (${MODE}) and wrote a ${width} x ${height} picture")

# examples/titlebar, the title bar with every switch on, builds against the
# installed package too and draws its window at its stored size.
if(MODE STREQUAL "install")
  run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/titlebar" -B "${WORK}/titlebar" ${configure_options}
      "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  run("${CMAKE_COMMAND}" --build "${WORK}/titlebar" -j2)
  run("${CMAKE_COMMAND}" -E chdir "${run_dir}" "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      --unset=QT_QPA_PLATFORM "${WORK}/titlebar/kelhead-titlebar")
  file(READ "${run_dir}/kelhead-titlebar.png" header LIMIT 24 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452(........)(........)$")
    message(FATAL_ERROR "kelhead-titlebar wrote no PNG picture")
  endif()
  math(EXPR width "0x${CMAKE_MATCH_1}")
  math(EXPR height "0x${CMAKE_MATCH_2}")
  if(NOT width EQUAL 420 OR NOT height EQUAL 160)
    message(FATAL_ERROR "kelhead-titlebar.png is ${width} x ${height}, not the window's 420 x 160")
  endif()
  message(STATUS "kelhead-titlebar built against the package and wrote a ${width} x ${height} picture")
endif()
