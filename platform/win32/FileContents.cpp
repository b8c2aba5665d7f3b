// Small outside files read whole on Windows, by their wide names (a narrow name would go through
// the system's code page, which may have no form for the path's characters): opened for reading
// with sharing, and looked at before any of it is read.
#include "platform/win32/WindowsApi.h"

#include <algorithm>

#include "platform/FileContents.h"
#include "platform/win32/WideText.h"

namespace tavorix::platform {
namespace {

FileContents Problem(FileProblem problem, int error = 0) {
  FileContents contents;
  contents.problem = problem;
  contents.error = error;
  return contents;
}

class OpenFile {
 public:
  explicit OpenFile(HANDLE handle) : handle_(handle) {}
  ~OpenFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

FileContents ReadSmallFile(const std::string& path, std::size_t limit) {
  const OpenFile file(CreateFileW(win32::Utf8ToWide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return Problem(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                       ? FileProblem::Missing
                       : FileProblem::Unreadable,
                   static_cast<int>(error));
  }
  // A directory (opened through the backup flag), a pipe or a device is not one of ours.
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.Get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Problem(FileProblem::NotRegularFile);
  }
  const std::uint64_t size =
      (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  if (size > limit) return Problem(FileProblem::TooLarge);
  FileContents contents;
  // One byte more than the size shows a file that grew after it was looked at.
  contents.bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t length = 0;
  for (;;) {
    if (length == contents.bytes.size()) {
      if (length > limit) return Problem(FileProblem::TooLarge);
      contents.bytes.resize(std::min(limit + 1, length * 2));
    }
    DWORD count = 0;
    const auto want =
        static_cast<DWORD>(std::min<std::size_t>(contents.bytes.size() - length, 1u << 30));
    if (!ReadFile(file.Get(), contents.bytes.data() + length, want, &count, nullptr)) {
      return Problem(FileProblem::Unreadable, static_cast<int>(GetLastError()));
    }
    if (count == 0) break;
    length += count;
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
    case FileProblem::Unreadable:
      return "unreadable (error " + std::to_string(contents.error) + ")";
  }
  return "unreadable";
}

}  // namespace tavorix::platform
