# Installs this build into WORK/prefix and lists what its libraries export:
# every symbol they define for the linker must belong to the kelhead
# namespace, so nothing clashes with a program's own names. Weak copies of
# the standard library's and the toolkit's templates (vague linkage, emitted
# wherever they are used) are theirs, not ours, as is the type information
# the compiler writes for function, pointer and reference types, and clang's
# weak __clang_call_terminate (what a noexcept function's unwinding calls).
# Also: BINARY_DIR (this build), WORK, NM.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed: ${error}")
endif()
file(GLOB_RECURSE libraries "${WORK}/prefix/lib/*.a")
list(LENGTH libraries count)
if(count LESS 8)
  message(FATAL_ERROR "expected the eight layers' libraries, found: ${libraries}")
endif()

# Itanium-mangled names in the kelhead namespace: functions and data
# (_ZN7kelhead, _ZNK7kelhead), their local statics (_ZZN7kelhead), vtables,
# type information, guard variables and thunks of its classes.
set(ours "^_Z(T[VISTC]|GV|Th[n0-9_]*|Tv[n0-9_]*)?Z*NK?7kelhead")
set(theirs "^(_Z(T[VISTC]|GV)?Z*N?K?(St|Sa|Ss|S[a-z]|9__gnu_cxx|[0-9]+Q|[0-9]+q)|_ZT[IS][FPRKA]|DW\\.ref\\.|__gxx_personality_v0|__clang_call_terminate$|qt_)")
set(strays)
foreach(library IN LISTS libraries)
  execute_process(COMMAND "${NM}" --defined-only --extern-only "${library}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${library}: ${error}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(defined 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9a-f]* ([A-Za-z]) (.+)$")
      continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    math(EXPR defined "${defined} + 1")
    if(name MATCHES "${ours}")
      continue()
    endif()
    if(kind MATCHES "^[WVu]$" AND name MATCHES "${theirs}")
      continue()
    endif()
    cmake_path(GET library FILENAME file)
    list(APPEND strays "${file}: ${kind} ${name}")
  endforeach()
  if(defined EQUAL 0)
    message(FATAL_ERROR "nm listed no symbol in ${library}")
  endif()
endforeach()
if(strays)
  list(JOIN strays "\n" strays)
  file(WRITE "${WORK}/strays.txt" "${strays}\n")
  execute_process(COMMAND c++filt INPUT_FILE "${WORK}/strays.txt" OUTPUT_VARIABLE shown)
  message(FATAL_ERROR "symbols outside the kelhead namespace:\n${shown}")
endif()
message(STATUS "every exported symbol of ${count} libraries is in the kelhead namespace")
