// Loading a library and looking up its functions, over the dynamic linker. The library is
// outside the program, so before the linker maps it the file is checked to be what it says: a
// regular file (never a FIFO or a device, which would make the load wait or read for ever) whose
// size covers everything its ELF headers describe, since the linker maps the segments that the
// program headers name and a part of a mapping past the end of the file kills the process with
// SIGBUS when touched. A name found in it is taken for a function only when its symbol is one.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/Libraries.h"
#include "platform/posix/FileDescriptor.h"

namespace tavorix::platform {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);
using Symbol = ElfW(Sym);

#if __ELF_NATIVE_CLASS == 64
constexpr unsigned char kNativeClass = ELFCLASS64;
#else
constexpr unsigned char kNativeClass = ELFCLASS32;
#endif

// Headers beyond this are not a library's (a library has a few dozen of each).
constexpr std::uint64_t kMostHeaderBytes = 16u << 20;

void Say(std::string* reason, std::string_view text) {
  if (reason != nullptr) reason->assign(text);
}

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<unsigned char*>(into);
  while (size > 0) {
    const ssize_t n = pread(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

// Whether `length` bytes from `offset` lie within a file of `fileSize` bytes.
bool Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t fileSize) {
  return offset <= fileSize && length <= fileSize - offset;
}

// Whether a table of `count` entries of `size` bytes from `offset` does, and is of a sane size.
bool TableFits(std::uint64_t offset, std::uint64_t count, std::uint64_t size,
               std::uint64_t fileSize) {
  return count <= kMostHeaderBytes / size && Fits(offset, count * size, fileSize);
}

template <typename Entry>
bool ReadTable(int fd, std::vector<Entry>& table, std::uint64_t offset, std::uint64_t count) {
  table.resize(static_cast<std::size_t>(count));
  return count == 0 || ReadAt(fd, table.data(), table.size() * sizeof(Entry), offset);
}

// Empty when the file at `fd` is a library of this machine's class whose headers and the parts
// they describe all lie within its `fileSize` bytes; else why not.
std::string_view CheckLibraryFile(int fd, std::uint64_t fileSize) {
  Header header{};
  if (fileSize < sizeof header || !ReadAt(fd, &header, sizeof header, 0) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    return "not a library (no ELF header)";
  }
  if (header.e_ident[EI_CLASS] != kNativeClass || header.e_ehsize < sizeof header) {
    return "not a library of this machine's kind";
  }
  if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader) ||
      !TableFits(header.e_phoff, header.e_phnum, sizeof(ProgramHeader), fileSize)) {
    return "truncated or damaged: its program headers lie outside the file";
  }
  std::vector<ProgramHeader> segments;
  if (!ReadTable(fd, segments, header.e_phoff, header.e_phnum)) return "cannot be read";
  for (const ProgramHeader& segment : segments) {
    if (!Fits(segment.p_offset, segment.p_filesz, fileSize)) {
      return "truncated: shorter than its program headers say";
    }
  }
  // The section headers are not mapped, but a copy cut short loses them first: they usually sit
  // at the very end of the file.
  if (header.e_shoff == 0) return {};
  if (header.e_shentsize != sizeof(SectionHeader) ||
      !Fits(header.e_shoff, sizeof(SectionHeader), fileSize)) {
    return "truncated: shorter than its section headers say";
  }
  std::uint64_t sectionCount = header.e_shnum;
  if (sectionCount == 0) {
    // With many sections the count is kept in the first section header.
    SectionHeader first{};
    if (!ReadAt(fd, &first, sizeof first, header.e_shoff)) return "cannot be read";
    sectionCount = first.sh_size;
  }
  if (!TableFits(header.e_shoff, sectionCount, sizeof(SectionHeader), fileSize)) {
    return "truncated: shorter than its section headers say";
  }
  std::vector<SectionHeader> sections;
  if (!ReadTable(fd, sections, header.e_shoff, sectionCount)) return "cannot be read";
  for (const SectionHeader& section : sections) {
    if (section.sh_type != SHT_NOBITS && !Fits(section.sh_offset, section.sh_size, fileSize)) {
      return "truncated: shorter than its section headers say";
    }
  }
  return {};
}

}  // namespace

LibraryHandle LoadLibrary(const std::string& path, std::string* reason) {
  {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
      Say(reason, errno == ENOENT ? std::string_view("missing") : std::strerror(errno));
      return nullptr;
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) {
      Say(reason, std::strerror(errno));
      return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
      Say(reason, "not a regular file");
      return nullptr;
    }
    if (const std::string_view fault =
            CheckLibraryFile(file.Get(), static_cast<std::uint64_t>(status.st_size));
        !fault.empty()) {
      Say(reason, fault);
      return nullptr;
    }
  }
  // Local binding keeps the library's names from standing in for the program's own.
  const LibraryHandle library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    Say(reason, error != nullptr ? error : "cannot be loaded");
  }
  return library;
}

void* FindFunction(LibraryHandle library, const char* name, std::string* reason) {
  if (library == nullptr) {
    Say(reason, "the library is not loaded");
    return nullptr;
  }
  dlerror();
  void* const address = dlsym(library, name);
  if (address == nullptr) {
    Say(reason, std::string("has no ") + name);
    return nullptr;
  }
  // The symbol entry that the name found must say it is a function: calling data runs whatever
  // bytes the library keeps there.
  Dl_info info{};
  void* entry = nullptr;
  const bool described = dladdr1(address, &info, &entry, RTLD_DL_SYMENT) != 0 && entry != nullptr &&
                         info.dli_sname != nullptr && std::strcmp(info.dli_sname, name) == 0 &&
                         info.dli_saddr == address;
  if (!described || ELF64_ST_TYPE(static_cast<const Symbol*>(entry)->st_info) != STT_FUNC) {
    Say(reason, std::string(name) + " is not a function");
    return nullptr;
  }
  return address;
}

void FreeLibrary(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace tavorix::platform
