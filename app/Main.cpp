// The executable: chooses the backend once and runs the fortune program through the process
// entry. A pipe run writes its screen to standard output as text, in the locale's character set:
// each row as it scrolls off the top, then the last screen.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AboutOptions.h"
#include "app/RunFortune.h"
#include "platform/InputStream.h"
#include "platform/LocaleText.h"
#include "platform/PipeSignals.h"
#include "platform/Platform.h"
#include "platform/choice/BackendChoice.h"
#include "platform/headless/PipeBackend.h"
#include "runtime/MainForm.h"
#include "runtime/ProgramEntry.h"
#include "runtime/ScreenTranscript.h"

namespace {

using namespace tavorix;

constexpr int kFailed = 1;

// The text after the program name, as the command line would show it.
std::string CommandLineTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

void SayWhy(const char* reason) {
  std::fprintf(stderr, "Tavorix4: %s\n", reason);
}

// The rows of a pipe run on standard output. They reach the reader whenever the program waits for
// input, and at the end; a row that cannot be written is told once and ends the run, as a user
// closing the window would.
class StandardOutputTranscript : public ScreenTranscript {
 public:
  explicit StandardOutputTranscript(platform::PipeBackend& pipe) : pipe_(&pipe) {}
  // The program has ended: a failure has no run left to end.
  void ProgramEnded() { pipe_ = nullptr; }

  void Row(std::string_view row) override {
    if (failed_) return;
    line_.clear();
    platform::AppendCp932ToLocale(line_, row);
    line_ += '\n';
    if (std::fwrite(line_.data(), 1, line_.size(), stdout) != line_.size()) Fail(errno);
  }

  // False once anything could not be written.
  bool Flush() {
    if (!failed_ && std::fflush(stdout) != 0) Fail(errno);
    return !failed_;
  }

 private:
  void Fail(int error) {
    failed_ = true;
    const std::string reason =
        std::string("the screen cannot be written to standard output: ") + std::strerror(error);
    SayWhy(reason.c_str());
    if (pipe_ != nullptr) pipe_->EndInput();
  }

  platform::PipeBackend* pipe_;
  std::string line_;
  bool failed_ = false;
};

// The main form's last screen for the terminal, which leaves it on the user's screen once the
// program has ended: the whole grid, also where the terminal is too small to show it all. Only
// the last grid is kept, not the rows that scrolled off before it.
class LastScreenKeeper : public ScreenTranscript {
 public:
  explicit LastScreenKeeper(platform::WindowBackend& windows) : windows_(&windows) {}
  void Row(std::string_view /*row*/) override {}
  void LastGrid(const std::vector<std::string>& rows) override { windows_->KeepLastScreen(rows); }

 private:
  platform::WindowBackend* windows_;
};

int Run(int argc, char** argv) {
  platform::ReserveStandardStreams();
  // --help and --version answer before anything of the window system is touched.
  if (const std::optional<int> answered = AnswerAboutOption(argc, argv)) return *answered;
  platform::SetLocaleFromEnvironment();
  const platform::BackendKind kind = platform::ChooseBackend(platform::ProcessCircumstances());
  std::unique_ptr<platform::Backend> backend = platform::CreateBackend(kind, kMainClassName);
  std::optional<StandardOutputTranscript> transcript;
  if (auto* pipe = dynamic_cast<platform::PipeBackend*>(backend.get())) {
    // Without the converters every typed name and every row would come out as "?".
    if (!platform::LocaleConvertersAvailable()) {
      SayWhy("the locale's character set cannot be converted to and from code page 932");
      return kFailed;
    }
    platform::CatchPipeSignals();
    transcript.emplace(*pipe);
    SetScreenTranscript(&*transcript);
    pipe->SetBeforeWaiting([&transcript] { transcript->Flush(); });
  }
  std::optional<LastScreenKeeper> keeper;
  if (!transcript && backend && kind == platform::BackendKind::Terminal) {
    keeper.emplace(backend->Windows());
    SetScreenTranscript(&*keeper);
  }
  platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
  auto status = static_cast<int>(ProgramEntry(CommandLineTail(argc, argv),
                                              platform::ThePlatform().Windows().StartupShowState(),
                                              RunFortune));
  if (transcript) transcript->ProgramEnded();
  // Windows still open are destroyed first: their last screen is written too.
  platform::RemovePlatform();
  if (transcript) {
    // A screen that cannot be written is a failed run, whatever the program's own status.
    if (!transcript->Flush()) status = kFailed;
    SetScreenTranscript(nullptr);
  }
  if (keeper) SetScreenTranscript(nullptr);
  // A run ended by SIGTERM or SIGHUP, its screen written, ends as that signal ends a process.
  if (const int signal = platform::EndingPipeSignal()) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    try {
      platform::RemovePlatform();
    } catch (...) {
    }
    SayWhy("not enough memory");
    return kFailed;
  }
}
