# Writes OUTPUT, a C++ source that defines fxhost::DialogResources() with the
# bytes of every file of FILES ("|"-separated paths). Run with cmake -P at
# build time whenever a resource changes, so that editing one rebuilds only
# this source.
if(NOT OUTPUT)
  message(FATAL_ERROR "embed_resources.cmake: OUTPUT is not set")
endif()
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)

set(arrays "")
set(entries "")
set(index 0)
foreach(path IN LISTS files)
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Sixteen bytes to a line; a trailing 0 keeps even an empty file a valid array.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char kResource${index}[] = {\n    ${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(reinterpret_cast<const char*>(kResource${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

if(index EQUAL 0)
  set(table "std::span<const EmbeddedResource> DialogResources() { return {}; }\n")
else()
  set(table "const EmbeddedResource kResources[] = {\n${entries}};\n\n}  // namespace\n\nstd::span<const EmbeddedResource> DialogResources() { return kResources; }\n")
  set(arrays "namespace {\n\n${arrays}\n")
endif()

set(content "// Generated from fxhost/dialogs/resources by embed_resources.cmake; do not edit.
#include \"fxhost/dialogs/dialog_resources.h\"

namespace fxhost {

${arrays}${table}
}  // namespace fxhost
")

file(WRITE "${OUTPUT}" "${content}")
