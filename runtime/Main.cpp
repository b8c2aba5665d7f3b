#include <cstdio>

int main() {
  std::puts("Tavorix4: the runtime is not built yet; only the text routines and tests exist.");
  return 0;
}
