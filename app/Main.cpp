// The executable: chooses the backend once, runs the fortune program through the process entry,
// and for a pipe run writes the screen to standard output at the end.
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "app/AboutOptions.h"
#include "app/RunFortune.h"
#include "platform/LocaleText.h"
#include "platform/Platform.h"
#include "platform/choice/BackendChoice.h"
#include "platform/headless/PipeBackend.h"
#include "runtime/ProgramEntry.h"

namespace {

// The text after the program name, as the command line would show it.
std::string CommandLineTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

// Writes the pipe run's screen to standard output in the locale's character set, a row at a time so
// that a long run needs no second copy of its whole screen. False when it could not be written.
bool WriteScreenText(const tavorix::platform::PipeBackend& pipe) {
  try {
    for (std::string_view row : pipe.TranscriptRows()) {
      std::string line = tavorix::platform::Cp932ToLocale(row);
      line += '\n';
      if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) break;
    }
  } catch (const std::bad_alloc&) {
    std::fputs("Tavorix4: not enough memory to write the screen\n", stderr);
    return false;
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavorix;
  // --help and --version answer before anything of the window system is touched.
  if (const std::optional<int> answered = AnswerAboutOption(argc, argv)) return *answered;
  platform::SetLocaleFromEnvironment();
  const platform::BackendKind kind = platform::ChooseBackend(platform::ProcessCircumstances());
  platform::InstallPlatform(std::make_unique<platform::Platform>(platform::CreateBackend(kind)));
  platform::Platform& platform = platform::ThePlatform();
  std::uint32_t status =
      ProgramEntry(CommandLineTail(argc, argv), platform.Windows().StartupShowState(), RunFortune);
  if (auto* pipe = dynamic_cast<platform::PipeBackend*>(&platform.GetBackend())) {
    // A screen that cannot be written is a failed run, whatever the program's own status.
    if (!WriteScreenText(*pipe)) status = 1;
  }
  platform::RemovePlatform();
  return static_cast<int>(status);
}
