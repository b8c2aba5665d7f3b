// The null-terminated array of C strings that exec and spawn take for arguments or environment,
// pointing into `strings`, which must outlive it.
#pragma once

#include <string>
#include <vector>

namespace tavorix::test {

inline std::vector<char*> ArgumentVector(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (const std::string& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace tavorix::test
