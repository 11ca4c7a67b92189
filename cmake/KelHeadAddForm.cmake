# kelhead_add_form(<target> <form file> [NAMESPACE <namespace>])
#
# Generates, from the stored form <file> (say MainForm.txt, whose root is
# "object MainForm: TMainForm"), the class TMainFormBase in MainFormBase.h:
#   - a typed member for each component of the form (TKelHeadLabel* Title),
#   - a pure virtual handler for each method the form binds
#     (virtual void TitleGlyphDblClick(kelhead::TObject* sender) = 0),
#   - a constructor that reads the form, built into the program.
# The program derives TMainForm from it and defines the handlers; a handler
# the form names and the program lacks is a compile error where the
# application creates the form, naming the handler and where the form binds
# it. The form is read by the stored-form reader at build time, so a form it
# refuses fails the build with its line and column; so does a name that cannot
# be a member of the class (a keyword, a macro, a reserved identifier, a
# member of TForm or of the generated class, a handler named like a
# component). <target> gets the generated source and the header's folder
# (public).
function(kelhead_add_form target file)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "NAMESPACE" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kelhead_add_form: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
  cmake_path(GET file STEM stem)
  if(NOT stem MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "kelhead_add_form: the form file's name \"${stem}\" is not an identifier")
  endif()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/kelhead_forms/${target}")
  set(outputs "${folder}/${stem}Base.h" "${folder}/${stem}Base.cpp")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND "$<TARGET_FILE:KelHead::formgen>" "${file}" "${folder}" "${stem}" ${arg_NAMESPACE}
    DEPENDS "${file}" KelHead::formgen
    COMMENT "Generating the form class of ${stem}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${folder}>")
endfunction()
