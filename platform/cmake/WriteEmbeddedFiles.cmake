# Script mode: cmake -DLISTING=<files.cmake> -DOUTPUT=<file.cpp> -P WriteEmbeddedFiles.cmake
# Writes a C++ source holding every listed file as a byte array, and the function that registers
# them under their names.
include(${LISTING})

set(code "// Generated from ${LISTING} at build time. Do not edit.\n#include <cstdint>\n#include <span>\n\n#include \"platform/EmbeddedFiles.h\"\n\nnamespace {\n")
set(registrations "")
list(LENGTH EMBED_NAMES count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last})
  list(GET EMBED_NAMES ${i} name)
  list(GET EMBED_PATHS ${i} path)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # 24 bytes to a line; the array gets one extra zero so that an empty file still compiles.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
  string(APPEND code "\n// ${path}\nconst uint8_t kFile${i}[] = {\n    ${bytes}0x00};\n")
  string(REPLACE "\\" "\\\\" literal "${name}")
  string(REPLACE "\"" "\\\"" literal "${literal}")
  string(APPEND registrations "    velmoor::platform::EmbeddedFiles::Register(\"${literal}\", std::span<const uint8_t>(kFile${i}, ${size}));\n")
endforeach()
string(APPEND code "\n}  // namespace\n\nnamespace velmoor::embedded {\n\nvoid ${EMBED_FUNCTION}()\n{\n${registrations}}\n\n}  // namespace velmoor::embedded\n")

# Only touch the output when it changes, so that dependants are not rebuilt needlessly.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL code)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${code}")
