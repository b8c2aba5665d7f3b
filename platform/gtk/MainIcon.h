// The program's icon "MainIcon" in the sizes a desktop uses, built into the program (decoded at
// build time from the PNG files in data/icons), so that a window shows it wherever the program
// runs from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavorix::platform::desktop {

struct EmbeddedPicture {
  int size;  // width and height in pixels
  // size × size pixels, a row at a time from the top, each as non-premultiplied ARGB
  // (alpha in the top byte): the form of the window's icon property. The pixels fill pages of
  // their own (see kPicturePage).
  const std::uint32_t* argb;
};

// Each picture's pixels start at a multiple of this many bytes, and its last such block is filled
// up with zeros.
constexpr std::size_t kPicturePage = 4096;

// The smallest first.
extern const EmbeddedPicture kMainIcon[];
extern const std::size_t kMainIconCount;

}  // namespace tavorix::platform::desktop
