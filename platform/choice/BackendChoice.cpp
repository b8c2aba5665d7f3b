#include "platform/choice/BackendChoice.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/headless/PipeBackend.h"
#ifdef _WIN32
#include "platform/win32/StandardStreams.h"
#include "platform/win32/Win32Backend.h"
#else
#include "platform/terminal/TerminalBackend.h"
#if TAVORIX4_WINDOW_BACKEND
#include <dlfcn.h>

#include "platform/ExecutablePath.h"
#include "platform/gtk/GtkBackend.h"
#endif
#endif

namespace tavorix::platform {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::optional<BackendKind> Named(std::string_view name) {
  if (name == "window") return BackendKind::Window;
  if (name == "terminal") return BackendKind::Terminal;
  if (name == "headless") return BackendKind::Headless;
  return std::nullopt;
}

bool Built(const BackendCircumstances& circumstances, BackendKind kind) {
  switch (kind) {
    case BackendKind::Window: return circumstances.windowBuilt;
    case BackendKind::Terminal: return circumstances.terminalBuilt;
    case BackendKind::Headless: return true;
  }
  return false;
}

#ifndef _WIN32
// A pipe, a socket or a regular file; not a terminal, /dev/null or a closed descriptor.
bool IsStream(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISREG(status.st_mode);
}
#endif

#if TAVORIX4_WINDOW_BACKEND
// The desktop-window backend, from its module: beside the program in a build, in the components'
// directory (TAVORIX4_WINDOW_MODULE_DIR, relative to the program's) where it is installed. Loaded
// only here, so that the toolkit and the libraries under it are mapped only for a window, and
// never unloaded, as the toolkit cannot be.
std::unique_ptr<Backend> LoadWindowBackend(std::string_view programClass, std::string& failure) {
  const std::string program = ExecutablePath();
  const std::string directory = program.substr(0, program.rfind('/') + 1);
  if (directory.empty()) {
    failure = "the program's own path is not known, nor so its window module";
    return nullptr;
  }
  for (const std::string& path :
       {directory + kWindowModuleFile,
        directory + TAVORIX4_WINDOW_MODULE_DIR + "/" + kWindowModuleFile}) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    // Bound lazily, as in a program linked with the toolkit: the calls of the libraries under it
    // that are not bound at load by themselves (X11's and a few more, some 1,800) are bound only
    // where the window makes them. A library that is missing still fails here.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
      const char* reason = dlerror();
      failure = reason != nullptr ? reason : "the window module could not be loaded";
      return nullptr;
    }
    const auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
    if (entry == nullptr) {
      failure = path + " is not the window module";
      return nullptr;
    }
    return std::unique_ptr<Backend>(entry(programClass.data(), programClass.size(), &failure));
  }
  failure = std::string("the window module ") + kWindowModuleFile + " is missing";
  return nullptr;
}
#endif

}  // namespace

BackendKind ChooseBackend(const BackendCircumstances& circumstances) {
  const std::optional<BackendKind> forced = Named(circumstances.forced);
  if (forced && Built(circumstances, *forced)) return *forced;
  if (circumstances.inputIsStream) return BackendKind::Headless;
  if (circumstances.displayAvailable && circumstances.windowBuilt) return BackendKind::Window;
  if (circumstances.terminalBuilt) return BackendKind::Terminal;
  return BackendKind::Headless;
}

BackendCircumstances ProcessCircumstances() {
  BackendCircumstances circumstances;
  circumstances.forced = Environment("TAVORIX4_BACKEND");
#ifdef _WIN32
  // Windows always has its desktop; a person types into the window unless input is redirected.
  circumstances.inputIsStream = win32::StandardInputIsRedirected();
  circumstances.displayAvailable = true;
  circumstances.windowBuilt = true;
#else
  circumstances.inputIsStream = IsStream(STDIN_FILENO);
  circumstances.displayAvailable =
      !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty();
  circumstances.windowBuilt = TAVORIX4_WINDOW_BACKEND != 0;
  circumstances.terminalBuilt = true;
#endif
  return circumstances;
}

std::unique_ptr<Backend> CreateBackend(BackendKind kind,
                                       [[maybe_unused]] std::string_view programClass) {
#ifdef _WIN32
  if (kind == BackendKind::Window) return win32::CreateWin32Backend();
#else
#if TAVORIX4_WINDOW_BACKEND
  if (kind == BackendKind::Window) {
    std::string failure;
    if (auto window = LoadWindowBackend(programClass, failure)) return window;
    std::fprintf(stderr, "Tavorix4: %s; running without a window\n", failure.c_str());
    kind = BackendKind::Terminal;
  }
#endif
  // A process without a terminal of its own runs headless after all, and so does one whose
  // terminal cannot show the window: typed lines in, the screen written out at the end.
  if (kind == BackendKind::Terminal) {
    if (!TerminalCanShowWindow()) {
      std::fputs("Tavorix4: the terminal cannot show the window; running on typed lines\n", stderr);
    } else if (auto terminal = CreateTerminalBackend()) {
      return terminal;
    }
  }
#endif
  return std::make_unique<PipeBackend>(0, stderr);
}

}  // namespace tavorix::platform
