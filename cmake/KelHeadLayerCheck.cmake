# Run at build time (cmake -P) for one layer: every #include <kelhead/...> in
# its sources must name a header of its own folder or of a folder it may use.
#   FOLDER   the layer's folder under src/kelhead/ (core, headlabel/design, ...)
#   ALLOWED  the folders it may include, its own among them (comma-separated)
#   SOURCES  its sources and headers (comma-separated)
#   ROOT     the project's source folder, for the messages
#   STAMP    written when every include is allowed
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" allowed "${ALLOWED}")
string(REPLACE "," ";" sources "${SOURCES}")
set(failures "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<kelhead/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<kelhead/([^>]*)>.*$" "\\1" header "${line}")
    cmake_path(GET header PARENT_PATH header_folder)
    if(NOT header_folder IN_LIST allowed)
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${ROOT}" OUTPUT_VARIABLE shown)
      string(APPEND failures "${shown}: the layer ${FOLDER} includes <kelhead/${header}>, "
                             "from ${header_folder}, which is not below it\n")
    endif()
  endforeach()
endforeach()
if(failures)
  string(REPLACE ";" ", " allowed_shown "${allowed}")
  message(FATAL_ERROR "${failures}${FOLDER} may include only: ${allowed_shown}")
endif()
file(TOUCH "${STAMP}")
