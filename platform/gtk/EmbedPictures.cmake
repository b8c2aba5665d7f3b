# Writes OUTPUT, a C++ source that holds the PNG files of INPUTS (MainIcon-<size>.png, the smallest
# first) as the pictures of platform/gtk/MainIcon.h.
#   cmake -DOUTPUT=<file.cpp> -DINPUTS=<a.png;b.png;...> -P EmbedPictures.cmake
set(arrays "")
set(entries "")
foreach(input IN LISTS INPUTS)
  get_filename_component(name "${input}" NAME_WE)
  string(REGEX REPLACE ".*-([0-9]+)$" "\\1" size "${name}")
  file(READ "${input}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND arrays "const unsigned char kPicture${size}[] = {${bytes}};\n")
  string(APPEND entries "    {${size}, kPicture${size}, sizeof kPicture${size}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by platform/gtk/EmbedPictures.cmake from data/icons; do not edit.
#include \"platform/gtk/MainIcon.h\"

namespace tavorix::platform::desktop {

namespace {

${arrays}
}  // namespace

const EmbeddedPicture kMainIcon[] = {
${entries}};
const std::size_t kMainIconCount = sizeof kMainIcon / sizeof kMainIcon[0];

}  // namespace tavorix::platform::desktop
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
