# Builds TARGET in the build in BINARY_DIR and passes only when the compiler
# refuses it with a message that names EXPECT: a build that fails for another
# reason (a missing file, a typo) does not count.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target "${TARGET}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but must not compile")
endif()
if(NOT output MATCHES "abstract" OR NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "${TARGET} failed, but not because its class is abstract over ${EXPECT}:\n${output}")
endif()
message(STATUS "${TARGET} does not compile: its class lacks ${EXPECT}")
