# Builds TARGET in the build in BINARY_DIR and passes only when the compiler
# refuses it and its first error names EXPECT (a regular expression): a build
# that fails for another reason (a missing file, a typo), or whose reason only
# shows up in later errors and notes, does not count.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target "${TARGET}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but must not compile")
endif()
# The compilers write "file:line:column: error: ..." (GCC also "fatal error").
string(REGEX MATCH "[^\n]*[0-9]: (fatal )?error: [^\n]*" first_error "${output}")
if(NOT first_error)
  message(FATAL_ERROR "${TARGET} failed, but not with a compiler error:\n${output}")
endif()
if(NOT first_error MATCHES "${EXPECT}")
  message(FATAL_ERROR "${TARGET} failed, but its first error does not name ${EXPECT}:\n${first_error}\n\n${output}")
endif()
message(STATUS "${TARGET} does not compile: ${first_error}")
