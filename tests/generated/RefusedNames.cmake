# Runs the form generator (GENERATOR) on one small form per row below, each
# giving one name the generated class cannot take, in WORK_DIR. Every row must
# fail with "file:line:column: reason" at the place the name stands, and write
# no source.
cmake_minimum_required(VERSION 3.25)

# kind;name;reason. kind: component (at 2:3), handler (bound at 3:15, on the
# component Head), class (the root's class, at 1:1).
set(generated "is a name the generated class TRowBase declares")
set(virtual "has the name of a virtual member function of kelhead::TForm or its bases, which it would hide")
set(library "is a macro of the C[+][+] standard library")
set(predefined "is a macro compilers predefine in their default GNU dialect")
set(double "is reserved to the compiler and the standard library [(]it holds a double underscore[)]")
set(capital "is reserved to the compiler and the standard library [(]an underscore and a capital letter[)]")
set(keyword "is a C[+][+] keyword")
set(rows
  "component|StoredLayout|${generated}"
  "component|RegisterLayout|${generated}"
  "component|CheckHandlersOf|${generated}"
  "component|TDerivedForm|${generated}"
  "component|TRowBase|${generated}"
  "component|TRow|${generated}"
  "component|ClassInfo|${generated}"
  "component|StaticClassInfo|${generated}"
  "component|EOF|${library}"
  "component|NULL|${library}"
  "component|errno|${library}"
  "component|assert|${library}"
  "component|SIGINT|${library}"
  "component|PRId64|${library}"
  "component|NDEBUG|${library}"
  "component|__LINE__|${double}"
  "component|__cplusplus|${double}"
  "component|a__b|${double}"
  "component|_Reserved|${capital}"
  "component|linux|${predefined}"
  "component|unix|${predefined}"
  "component|i386|${predefined}"
  "component|typeof|${keyword}"
  "handler|StoredLayout|${generated}"
  "handler|ClassInfo|${generated}"
  "handler|Loaded|${virtual}"
  "handler|WndProc|${virtual}"
  "handler|errno|${library}"
  "handler|linux|${predefined}"
  "handler|__x|${double}"
  "handler|Head|has the name of the component Head [(]names in a form ignore case[)]"
  "handler|HEAD|has the name of the component Head [(]names in a form ignore case[)]"
  "class|linux|${predefined}, so it cannot name a C[+][+] class")

file(REMOVE_RECURSE "${WORK_DIR}")
set(failures "")
set(index 0)
foreach(row IN LISTS rows)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 kind)
  list(GET fields 1 name)
  list(GET fields 2 reason)
  set(form "${WORK_DIR}/Row${index}.txt")
  set(out "${WORK_DIR}/out${index}")
  file(MAKE_DIRECTORY "${out}")
  if(kind STREQUAL "component")
    file(WRITE "${form}" "object Row: TRow\n  object ${name}: TLabel\n  end\nend\n")
    set(place "2:3")
    set(what "the component name ${name} ")
  elseif(kind STREQUAL "handler")
    file(WRITE "${form}" "object Row: TRow\n  object Head: TKelHeadLabel\n    OnClick = ${name}\n  end\nend\n")
    set(place "3:15")
    set(what "the handler ${name} ")
  else()
    file(WRITE "${form}" "object Row: ${name}\nend\n")
    set(place "1:1")
    set(what "the form's class name ${name} ")
  endif()
  execute_process(COMMAND "${GENERATOR}" "${form}" "${out}" Row
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(STRIP "${output}" output)
  file(GLOB written "${out}/*")
  if(NOT result EQUAL 1 OR written)
    string(APPEND failures "\n  ${kind} ${name}: exit ${result}, wrote [${written}]: ${output}")
  elseif(NOT output MATCHES "^[^\n]*Row${index}\\.txt:${place}: ${what}${reason}")
    string(APPEND failures "\n  ${kind} ${name}: ${output}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "names the generator should refuse with their place and reason:${failures}")
endif()
message(STATUS "${index} names refused at their place, with their reason")
