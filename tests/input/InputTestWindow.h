// A headless display with one window whose procedure routes the keyboard and focus messages to
// the input handlers, the way the main window's procedure does.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "input/InputMethodLink.h"
#include "input/KeyBuffer.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/Fault.h"
#include "runtime/MainWindow.h"
#include "runtime/Supervisor.h"

namespace tavorix {

class InputTestWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    TheErrorState() = {};
    TheSupervisor().breakEvent = {true, false};
    auto backend = std::make_unique<platform::HeadlessBackend>();
    backend_ = backend.get();
    platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
    platform::ThePlatform().RegisterClass({"INPUTTEST", 0, &Procedure, {}});
    window_ = platform::ThePlatform().CreateWindow(
        "INPUTTEST", {"input test", platform::kStyleOverlappedWindow, nullptr});
    ASSERT_NE(window_, 0u);
    SetMainWindow(window_);
  }

  void TearDown() override {
    CloseInputMethodLink();
    if (platform::ThePlatform().IsWindow(window_)) platform::ThePlatform().DestroyWindow(window_);
    SetMainWindow(0);
    platform::RemovePlatform();
    TheSupervisor().breakEvent = {};
    TheErrorState() = {};
  }

  static std::intptr_t Procedure(platform::WindowHandle window, platform::MessageKind kind,
                                 std::uintptr_t wParam, std::intptr_t lParam) {
    using platform::MessageKind;
    const auto key = static_cast<std::uint16_t>(wParam);
    switch (kind) {
      case MessageKind::Create: return CreateKeyBuffer(window) ? 0 : -1;
      case MessageKind::Destroy: ReleaseKeyBuffer(window); return 0;
      case MessageKind::KeyDown: HandleKeyDown(window, key); return 0;
      case MessageKind::SysKeyDown:
        if (key != platform::kKeyF10) break;
        HandleKeyDown(window, key);
        return 0;
      case MessageKind::KeyUp: HandleKeyUp(window, key); return 0;
      case MessageKind::Character: HandleCharacter(window, wParam); return 0;
      default: break;
    }
    return platform::ThePlatform().DefaultProcedure(window, kind, wParam, lParam);
  }

  platform::ScriptedEvents& Script() { return *backend_->Script(); }

  // Delivers the events at once and dispatches every message they made.
  void Deliver(std::initializer_list<platform::NativeEvent> events) {
    for (const platform::NativeEvent& event : events) backend_->Inject(event);
    Pump();
  }

  void Pump() {
    platform::Message message;
    while (platform::ThePlatform().PeekMessage(message, true)) {
      platform::ThePlatform().DispatchMessage(message);
    }
  }

  platform::HeadlessBackend* backend_ = nullptr;
  platform::WindowHandle window_ = 0;
};

}  // namespace tavorix
