// The program's icon "MainIcon" in the sizes a desktop uses, as PNG files built into the program
// (from data/icons), so that a window shows it wherever the program runs from.
#pragma once

#include <cstddef>

namespace tavorix::platform::desktop {

struct EmbeddedPicture {
  int size;  // width and height in pixels
  const unsigned char* png;
  std::size_t length;
};

// The smallest first.
extern const EmbeddedPicture kMainIcon[];
extern const std::size_t kMainIconCount;

}  // namespace tavorix::platform::desktop
