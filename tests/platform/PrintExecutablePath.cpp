// Prints ExecutablePath() of this process, for the test that runs it from a deep directory.
#include <cstdio>

#include "platform/ExecutablePath.h"

int main() {
  std::fputs(tavorix::platform::ExecutablePath().c_str(), stdout);
  return 0;
}
