// Reading one of the small files that the platform takes from outside the program (the settings
// store, the help file) whole, safely: only a regular file is read, it is opened without waiting
// (a FIFO or a device named there is never waited on or read), and a file larger than the bound
// that the caller gives is not one of ours and is not read at all. One implementation per
// operating system (posix/FileContents.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavorix::platform {

enum class FileProblem : std::uint8_t {
  None,
  Missing,         // no such file (or a directory on the way is missing)
  NotRegularFile,  // a directory, FIFO, socket or device
  TooLarge,        // larger than the bound
  Unreadable,      // it exists but cannot be opened or read
};

struct FileContents {
  FileProblem problem = FileProblem::None;
  int error = 0;      // the system's error number for Missing and Unreadable
  std::string bytes;  // the whole file when there is no problem

  bool Read() const { return problem == FileProblem::None; }
};

FileContents ReadSmallFile(const std::string& path, std::size_t limit);

// What went wrong, in a few English words for the tools that report it ("larger than 65536
// bytes", "not a regular file", the system's own text for an error number).
std::string DescribeFileProblem(const FileContents& contents, std::size_t limit);

}  // namespace tavorix::platform
