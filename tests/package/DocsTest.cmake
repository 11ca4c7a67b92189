# Builds the docs target of the build in BINARY_DIR and checks that the pages
# of the header label and of the framework are there.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target docs
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the docs target failed (${result}):\n${output}")
endif()
foreach(page index.html classkelhead_1_1TKelHeadLabel.html classkelhead_1_1TGradient.html classkelhead_1_1TForm.html)
  if(NOT EXISTS "${BINARY_DIR}/docs/html/${page}")
    message(FATAL_ERROR "docs/html/${page} was not written")
  endif()
endforeach()
