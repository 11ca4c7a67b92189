# Turns a file into a C++ source that registers it as a named resource.
# Usage: cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=RESNAME -DFUNCTION=fn -P EmbedResource.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.
#include <string_view>
#include <kelhead/core/Resources.h>
namespace {
const unsigned char Data[] = {
  ${bytes}
};
}
void ${FUNCTION}() {
  kelhead::RegisterResource(\"${NAME}\", std::string_view(reinterpret_cast<const char*>(Data), ${byte_count}));
}
")
