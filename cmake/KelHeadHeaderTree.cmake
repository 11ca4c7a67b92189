# Headers are included as <kelhead/...> everywhere, from an include root that
# holds nothing else. The source folders are not such a root (the header label
# unit's headers sit beside the framework's layers under kelhead/), so the
# build links every header into two trees of its own:
#   include/kelhead/...           the public headers: what the package installs
#   include-internal/kelhead/...  every header, for the libraries' own sources
#                                 and the project's tests, tools and benchmarks
set(KELHEAD_PUBLIC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set(KELHEAD_INTERNAL_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include-internal)
file(REMOVE_RECURSE ${KELHEAD_PUBLIC_INCLUDE_DIR} ${KELHEAD_INTERNAL_INCLUDE_DIR})

# kelhead_link_headers(<root> <base dir> <files...>): <base dir>/x/y.h becomes
# <root>/kelhead/x/y.h.
function(kelhead_link_headers root base)
  foreach(file IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${base} OUTPUT_VARIABLE relative)
    set(link ${root}/kelhead/${relative})
    cmake_path(GET link PARENT_PATH folder)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${file} ${link} SYMBOLIC)
  endforeach()
endfunction()

# kelhead_public_headers(<target> <base dir> <files...>): the target's public
# headers, linked into the public tree and installed under include/kelhead/
# with their folders.
function(kelhead_public_headers target base)
  kelhead_link_headers(${KELHEAD_PUBLIC_INCLUDE_DIR} ${base} ${ARGN})
  foreach(file IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${base} OUTPUT_VARIABLE relative)
    set_property(GLOBAL APPEND PROPERTY KELHEAD_PUBLIC_HEADERS "${file}|${relative}")
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${KELHEAD_PUBLIC_INCLUDE_DIR}>)
endfunction()

# Every header of a library, public or not, for its own sources.
function(kelhead_internal_headers target base)
  kelhead_link_headers(${KELHEAD_INTERNAL_INCLUDE_DIR} ${base} ${ARGN})
  target_include_directories(${target} PRIVATE ${KELHEAD_INTERNAL_INCLUDE_DIR})
endfunction()

# Linked by this project's tests, tools and benchmarks, which reach the
# libraries' internals (test seams, painting helpers, the Qt bridge).
add_library(kelhead_internals INTERFACE)
target_include_directories(kelhead_internals INTERFACE ${KELHEAD_INTERNAL_INCLUDE_DIR})
