# kelhead_embed_form(<target> <RESOURCE_NAME> <file> [FUNCTION <name>])
#
# Builds the stored form <file> into <target> as the named resource
# <RESOURCE_NAME> (a form class reads it as FindResource("TMAINFORM")). The
# generated source defines `void <name>()`, by default
# Register<RESOURCE_NAME>Resource, which registers it: the program declares
# and calls it before it reads the form. The target must link KelHead::Framework.
# The same function serves the demo in this tree and programs using the
# installed package.
function(kelhead_embed_form target resource_name file)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "FUNCTION" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kelhead_embed_form: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT resource_name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "kelhead_embed_form: resource name \"${resource_name}\" is not an identifier")
  endif()
  if(NOT arg_FUNCTION)
    set(arg_FUNCTION "Register${resource_name}Resource")
  endif()
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
  # EmbedResource.cmake sits beside this file, in the tree and when installed.
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResource.cmake")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_${resource_name}_resource.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${file}" "-DOUTPUT=${output}" "-DNAME=${resource_name}"
            "-DFUNCTION=${arg_FUNCTION}" -P "${script}"
    DEPENDS "${file}" "${script}"
    COMMENT "Embedding the ${resource_name} layout"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
