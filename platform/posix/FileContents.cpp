// Small outside files read whole over POSIX: open without blocking, then look at what was opened
// before reading any of it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/FileContents.h"
#include "platform/posix/FileDescriptor.h"

namespace tavorix::platform {
namespace {

FileContents Problem(FileProblem problem, int error = 0) {
  FileContents contents;
  contents.problem = problem;
  contents.error = error;
  return contents;
}

}  // namespace

FileContents ReadSmallFile(const std::string& path, std::size_t limit) {
  // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer, and a device
  // is not waited on either; O_NOCTTY: a terminal named there does not become ours.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) {
    const int error = errno;
    return Problem(
        error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable,
        error);
  }
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) return Problem(FileProblem::Unreadable, errno);
  if (!S_ISREG(status.st_mode)) return Problem(FileProblem::NotRegularFile);
  if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > limit) {
    return Problem(FileProblem::TooLarge);
  }
  FileContents contents;
  // One byte more than the bound shows a file that grew after it was looked at.
  contents.bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t length = 0;
  for (;;) {
    if (length == contents.bytes.size()) {
      if (length > limit) return Problem(FileProblem::TooLarge);
      contents.bytes.resize(std::min(limit + 1, length * 2));
    }
    const ssize_t n =
        read(file.Get(), contents.bytes.data() + length, contents.bytes.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Problem(FileProblem::Unreadable, errno);
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  if (length > limit) return Problem(FileProblem::TooLarge);
  contents.bytes.resize(length);
  return contents;
}

std::string DescribeFileProblem(const FileContents& contents, std::size_t limit) {
  switch (contents.problem) {
    case FileProblem::None: return "read";
    case FileProblem::Missing: return "missing";
    case FileProblem::NotRegularFile: return "not a regular file";
    case FileProblem::TooLarge: return "larger than " + std::to_string(limit) + " bytes";
    case FileProblem::Unreadable: return std::strerror(contents.error);
  }
  return "unreadable";
}

}  // namespace tavorix::platform
