// Build tool: writes a C++ source that holds the PNG files given (MainIcon-<size>.png, the smallest
// first) as the pictures of platform/gtk/MainIcon.h, decoded: the window writes them into its icon
// property and draws the menu button's picture without decoding anything while it starts.
//   tavorix4-icon-pixels OUTPUT.cpp PICTURE.png...
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gtk/MainIcon.h"

namespace {

constexpr int kPageWords = static_cast<int>(tavorix::platform::desktop::kPicturePage / 4);

// The pixels of `file`, as non-premultiplied ARGB words a row at a time; false when it is not a
// square picture with 8 bits a channel.
bool WritePicture(std::ostream& out, const char* file, int& size) {
  GError* error = nullptr;
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(file, &error);
  if (picture == nullptr) {
    std::fprintf(stderr, "%s: %s\n", file, error != nullptr ? error->message : "not a picture");
    if (error != nullptr) g_error_free(error);
    return false;
  }
  const int width = gdk_pixbuf_get_width(picture);
  const int height = gdk_pixbuf_get_height(picture);
  const int channels = gdk_pixbuf_get_n_channels(picture);
  const bool alpha = gdk_pixbuf_get_has_alpha(picture) != FALSE;
  if (width != height || gdk_pixbuf_get_bits_per_sample(picture) != 8 || channels < 3) {
    std::fprintf(stderr, "%s: not a square picture of 8-bit channels\n", file);
    g_object_unref(picture);
    return false;
  }
  size = width;
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const guchar* pixels = gdk_pixbuf_read_pixels(picture);
  // Each picture fills pages of its own, so that the pages the window gives back once it has
  // written the picture hold nothing else.
  const int words = (size * size + kPageWords - 1) / kPageWords * kPageWords;
  out << "alignas(" << tavorix::platform::desktop::kPicturePage << ") const std::uint32_t kPicture"
      << size << "[" << words << "] = {";
  char word[16];
  for (int y = 0; y < height; ++y) {
    out << '\n';
    for (int x = 0; x < width; ++x) {
      const guchar* p = pixels + static_cast<std::ptrdiff_t>(y) * stride + x * channels;
      const unsigned a = alpha ? p[3] : 0xFFu;
      std::snprintf(word, sizeof word, "0x%02X%02X%02X%02Xu,", a, p[0], p[1], p[2]);
      out << word;
    }
  }
  out << "};\n";
  g_object_unref(picture);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp PICTURE.png...\n", argv[0]);
    return 2;
  }
  std::ostringstream arrays;
  std::ostringstream entries;
  for (int i = 2; i < argc; ++i) {
    int size = 0;
    if (!WritePicture(arrays, argv[i], size)) return 1;
    entries << "    {" << size << ", kPicture" << size << "},\n";
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Made by tavorix4-icon-pixels from data/icons; do not edit.\n"
         "#include \"platform/gtk/MainIcon.h\"\n\n"
         "namespace tavorix::platform::desktop {\n\nnamespace {\n\n"
      << arrays.str() << "\n}  // namespace\n\nconst EmbeddedPicture kMainIcon[] = {\n"
      << entries.str()
      << "};\nconst std::size_t kMainIconCount = sizeof kMainIcon / sizeof kMainIcon[0];\n\n"
         "}  // namespace tavorix::platform::desktop\n";
  out.close();
  return out ? 0 : 1;
}
