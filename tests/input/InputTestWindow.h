// A headless display with the main form, routed by its real window procedure; keys come from a
// KeyScript.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/Fault.h"
#include "base/MainWindow.h"
#include "base/Supervisor.h"
#include "input/InputMethodLink.h"
#include "input/KeyBuffer.h"
#include "input/LineLayout.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "screen/ScreenModel.h"
#include "screen/TextScreen.h"
#include "tests/input/KeyScript.h"
#include "tests/support/MainFormWindow.h"
#include "tests/support/ProcessTest.h"

namespace tavorix {

// SetUp builds the chain that the helpers rely on: the script goes into the backend, the backend
// into the installed platform, and the main form opens on that platform. A test then either
// delivers events itself with Deliver, or fills the script for code that waits for input.
class InputTestWindow : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    // With this setting the character 0x03 raises a break. A test that wants 0x03 without a break
    // assigns an empty value instead.
    TheSupervisor().breakEvent = {true, false};
    auto script = std::make_unique<KeyScript>();
    // The raw pointer is taken before the move, since the backend owns the script from then on;
    // the same holds for the backend and the platform below.
    script_ = script.get();
    auto backend = std::make_unique<platform::HeadlessBackend>(std::move(script));
    backend_ = backend.get();
    platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
    window_ = OpenMainForm();
    ASSERT_NE(window_, 0u);
    // Drops what opening the form counted, so that tests can expect exact numbers, such as no
    // beeps.
    backend_->ResetCounts();
  }

  KeyScript& Script() { return *script_; }

  // Delivers the events at once and dispatches every message they made.
  void Deliver(std::initializer_list<platform::NativeEvent> events) {
    for (const platform::NativeEvent& event : events) backend_->Inject(event);
    Pump();
  }

  // Takes messages off the queue until none is left, including those posted by a handler while the
  // loop runs. It does not wait for new ones.
  void Pump() {
    platform::Message message;
    while (platform::ThePlatform().Messages().Peek(message, true)) {
      platform::ThePlatform().Messages().Dispatch(message);
    }
  }

  // A failed ASSERT leaves only this helper; the test body goes on with the failure recorded.
  void Write(std::string_view bytes) { ASSERT_EQ(ScreenWrite(window_, bytes), 0); }
  std::string Row(std::int32_t row) const { return RowText(window_, row); }
  GridCell Cursor() const {
    const ScreenState& state = *FindScreenState(window_);
    return {state.cursorColumn, state.cursorRow};
  }

  // With cells 8 wide and 16 high, column 3 of row 2 gives the point {24, 32}.
  platform::Point CaretPixel(GridCell cell) const {
    const ScreenState& state = *FindScreenState(window_);
    return {cell.column * state.cellSize.width, cell.row * state.cellSize.height};
  }
  // A visible 2-pixel bar, one cell high, at the cell.
  void ExpectCaretAt(GridCell cell) const {
    const platform::CaretState& caret = backend_->ShownCaret();
    EXPECT_EQ(caret.owner, window_);
    EXPECT_TRUE(caret.visible);
    EXPECT_EQ(caret.size, (platform::Size{2, FindScreenState(window_)->cellSize.height}));
    EXPECT_EQ(caret.position, CaretPixel(cell));
  }
  // The window shows every row as the model holds it.
  void ExpectWindowShowsRows() const {
    const platform::PixelImage* pixels = backend_->WindowPixels(window_);
    ASSERT_NE(pixels, nullptr);
    for (std::int32_t row = 0; row < FindScreenState(window_)->rows; ++row) {
      // The window's row is cut to kColumns bytes, so whatever lies to the right of the grid is
      // not compared.
      EXPECT_EQ(pixels->RowBytes(row).substr(0, kColumns), Row(row)) << "row " << row;
    }
  }

  KeyScript* script_ = nullptr;
  platform::HeadlessBackend* backend_ = nullptr;
  platform::WindowHandle window_ = 0;
};

}  // namespace tavorix
