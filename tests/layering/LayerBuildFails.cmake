# Builds TARGET in the build in BINARY_DIR and passes only when the build
# fails with a message matching EXPECT (a regular expression): the layer
# checks' own message, not some other failure.
# Also: BINARY_DIR (this build), TARGET, EXPECT.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target "${TARGET}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but must not")
endif()
# CMake wraps long messages: compare with the white space run together.
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(NOT flat MATCHES "${EXPECT}")
  message(FATAL_ERROR "${TARGET} failed, but not with ${EXPECT}:\n${output}")
endif()
string(REGEX MATCH "${EXPECT}[^:]*" shown "${flat}")
message(STATUS "${TARGET} does not build: ${shown}")
