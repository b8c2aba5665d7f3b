// The executable: chooses the backend once, runs the fortune program through the process entry,
// and for a pipe run writes the screen to standard output at the end.
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "app/RunFortune.h"
#include "platform/BackendChoice.h"
#include "platform/LocaleText.h"
#include "platform/Platform.h"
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

}  // namespace

int main(int argc, char** argv) {
  using namespace tavorix;
  std::setlocale(LC_ALL, "");
  const platform::BackendKind kind = platform::ChooseBackend(platform::ProcessCircumstances());
  platform::InstallPlatform(std::make_unique<platform::Platform>(platform::CreateBackend(kind)));
  platform::Platform& platform = platform::ThePlatform();
  const std::uint32_t status =
      ProgramEntry(CommandLineTail(argc, argv), platform.StartupShowState(), RunFortune);
  if (auto* pipe = dynamic_cast<platform::PipeBackend*>(&platform.GetBackend())) {
    std::fputs(platform::Cp932ToLocale(pipe->Transcript()).c_str(), stdout);
  }
  platform::RemovePlatform();
  return static_cast<int>(status);
}
