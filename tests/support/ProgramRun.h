// A whole run of a program through the process entry on the headless display, with a settings
// store of its own: the events are scripted beforehand, and the main window's last pixels are kept
// when it closes, so a test reads the screen as the user last saw it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Fault.h"
#include "base/StartupState.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/ProgramEntry.h"
#include "tests/support/ProcessTest.h"
#include "tests/support/TemporaryConfigHome.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix::testing {

class RecordingDisplay : public platform::HeadlessBackend {
 public:
  void WindowDestroyed(platform::WindowHandle window) override {
    if (window == MainWindow() && !lastPixels) {
      if (const platform::PixelImage* pixels = WindowPixels(window)) lastPixels = *pixels;
    }
    HeadlessBackend::WindowDestroyed(window);
  }
  void PollEvents() override {
    if (beforePoll) beforePoll(*this);
    HeadlessBackend::PollEvents();
  }
  void DeliverClose() { platform_->Native().Close(MainWindow()); }

  std::optional<platform::PixelImage> lastPixels;
  // Runs at every look at the queue, as a user acting while the program computes.
  std::function<void(RecordingDisplay&)> beforePoll;
};

class ProgramRun : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    auto display = std::make_unique<RecordingDisplay>();
    display_ = display.get();
    platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(display)));
  }
  // A fresh display for a second run of the same test, as a new process would have.
  void Restart() { SetUp(); }

  platform::ScriptedEvents& Script() { return *display_->Script(); }
  RecordingDisplay& Display() { return *display_; }

  std::uint32_t Run(Program program, platform::ShowState show = platform::ShowState::Normal) {
    return ProgramEntry("", show, program);
  }

  // A row of the last screen: its bytes without trailing blanks (never drawn counts as blank).
  std::string Row(std::int32_t row) const {
    const platform::PixelImage& image = *display_->lastPixels;
    std::string bytes = image.RowBytes(row);
    for (char& byte : bytes) {
      if (byte == '\0') byte = ' ';
    }
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return bytes;
  }
  const platform::Pixel& Cell(std::int32_t column, std::int32_t row) const {
    return display_->lastPixels->At(column, row);
  }
  // The title that every message box of the run carries.
  std::string BoxTitle() const { return MessageBoxTitle(); }

  // The run reads no settings of the user's: the error texts are found only where a test says.
  TemporaryConfigHome home_;

 private:
  RecordingDisplay* display_ = nullptr;
};

}  // namespace tavorix::testing
