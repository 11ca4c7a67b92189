# The libraries are layers: one folder under src/kelhead/ each, one static
# library each, and each may use only the layers it names below it (and what
# those may use). src/ is the include root, so <kelhead/core/Types.h> is the
# file src/kelhead/core/Types.h.
#
# The build holds the rule in two ways:
#   includes  a check that reads the layer's sources before they compile
#             (KelHeadLayerCheck.cmake) and stops the build at an include of
#             a layer it may not use;
#   calls     (KELHEAD_LAYER_CALL_CHECK) a shared object linked from the whole
#             layer and only the layers below, with no symbol left undefined:
#             a call into a layer above fails to link.
#
# Every header of a layer is either named in its PUBLIC_HEADERS (installed
# under include/kelhead/<folder>/) or private, marked by the suffix _p.h.
set(KELHEAD_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# Sanitizer run-times are linked into programs only, so a shared object of a
# sanitized layer cannot resolve them: the call check is left to plain builds.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(call_check_default OFF)
else()
  set(call_check_default ${PROJECT_IS_TOP_LEVEL})
endif()
option(KELHEAD_LAYER_CALL_CHECK "Link each layer alone to refuse calls into the layers above it"
       ${call_check_default})

# kelhead_check_layer_includes(<target> FOLDER <folder> ALLOWED <folders...> SOURCES <files...>):
# the target builds only after its sources were found to include, under
# kelhead/, nothing but their own folder and the allowed ones.
function(kelhead_check_layer_includes target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "ALLOWED;SOURCES")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  string(REPLACE ";" "," allowed "${arg_ALLOWED}")
  string(REPLACE ";" "," sources "${arg_SOURCES}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFOLDER=${arg_FOLDER}" "-DALLOWED=${allowed}" "-DSOURCES=${sources}"
            "-DROOT=${PROJECT_SOURCE_DIR}" "-DSTAMP=${stamp}" -P ${KELHEAD_LAYER_CHECK_SCRIPT}
    DEPENDS ${arg_SOURCES} ${KELHEAD_LAYER_CHECK_SCRIPT}
    COMMENT "Checking the includes of ${arg_FOLDER}"
    VERBATIM)
  add_custom_target(${target}-includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}-includes)
endfunction()
set(KELHEAD_LAYER_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KelHeadLayerCheck.cmake)

# kelhead_check_layer_calls(<static library>): <library>-calls, a shared object
# made of every object of the library and linked against what the library
# links (the layers below it), with no symbol left undefined. It is built
# with the library, so a call into a layer above stops the build.
function(kelhead_check_layer_calls target)
  add_library(${target}-calls SHARED ${KELHEAD_LAYER_CALL_SOURCE})
  target_link_libraries(${target}-calls PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  target_link_options(${target}-calls PRIVATE "LINKER:--no-undefined")
  set_target_properties(${target}-calls PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/layer-calls)
  get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
  if(excluded)
    set_target_properties(${target}-calls PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()
set(KELHEAD_LAYER_CALL_SOURCE ${CMAKE_CURRENT_LIST_DIR}/LayerCallCheck.cpp)

# kelhead_layer(<target> <folder> EXPORT <name> OUTPUT <archive name>
#               [BELOW <layer targets...>] PUBLIC_HEADERS <files...>)
function(kelhead_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXPORT;OUTPUT" "BELOW;PUBLIC_HEADERS")
  set(dir ${KELHEAD_SOURCE_ROOT}/kelhead/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(header IN LISTS headers)
    cmake_path(GET header FILENAME name)
    if(NOT name IN_LIST arg_PUBLIC_HEADERS AND NOT name MATCHES "_p\\.h$")
      message(FATAL_ERROR "kelhead/${folder}/${name} is neither public (listed) nor private (named *_p.h)")
    endif()
  endforeach()
  add_library(${target} STATIC ${sources} ${headers})
  add_library(KelHead::${arg_EXPORT} ALIAS ${target})
  # Position-independent, so that a shared library (a plug-in) can link it too.
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${arg_EXPORT} OUTPUT_NAME ${arg_OUTPUT}
                                             POSITION_INDEPENDENT_CODE ON)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${KELHEAD_SOURCE_ROOT}>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PUBLIC ${arg_BELOW})

  # What this layer may include: itself and everything its layers below may.
  set(allowed ${folder})
  foreach(below IN LISTS arg_BELOW)
    get_target_property(below_allowed ${below} KELHEAD_LAYER_ALLOWED)
    list(APPEND allowed ${below_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_target_properties(${target} PROPERTIES KELHEAD_LAYER_ALLOWED "${allowed}")
  kelhead_check_layer_includes(${target} FOLDER ${folder} ALLOWED ${allowed} SOURCES ${sources} ${headers})

  if(KELHEAD_LAYER_CALL_CHECK)
    kelhead_check_layer_calls(${target})
  endif()

  foreach(header IN LISTS arg_PUBLIC_HEADERS)
    set_property(GLOBAL APPEND PROPERTY KELHEAD_PUBLIC_HEADERS "${dir}/${header}|${folder}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KELHEAD_LAYER_TARGETS ${target})
endfunction()
