#include "platform/choice/BackendChoice.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/headless/PipeBackend.h"
#include "platform/terminal/TerminalBackend.h"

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

}  // namespace

BackendKind ChooseBackend(const BackendCircumstances& circumstances) {
  const std::optional<BackendKind> forced = Named(circumstances.forced);
  if (forced && Built(circumstances, *forced)) return *forced;
  if (!circumstances.inputIsTerminal) return BackendKind::Headless;
  if (circumstances.displayAvailable && circumstances.windowBuilt) return BackendKind::Window;
  if (circumstances.terminalBuilt) return BackendKind::Terminal;
  return BackendKind::Headless;
}

BackendCircumstances ProcessCircumstances() {
  BackendCircumstances circumstances;
  circumstances.forced = Environment("TAVORIX4_BACKEND");
  circumstances.inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
  circumstances.displayAvailable =
      !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty();
  circumstances.terminalBuilt = true;
  return circumstances;
}

std::unique_ptr<Backend> CreateBackend(BackendKind kind) {
  // A process without a terminal of its own runs headless after all.
  if (kind == BackendKind::Terminal) {
    if (auto terminal = CreateTerminalBackend()) return terminal;
  }
  return std::make_unique<PipeBackend>(STDIN_FILENO, stderr);
}

}  // namespace tavorix::platform
