// The main form's text screen in a headless window, as start-up makes it: state, copy menu,
// TextBuffer and DrawingSurface, the window sized to show the whole grid and routed by the real
// window procedure; and checks that read what the window shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/Fault.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "screen/ScreenModel.h"
#include "screen/TextScreen.h"
#include "tests/support/ProcessTest.h"

namespace tavorix {

class ScreenFixture : public ProcessTest {
 protected:
  void SetUp() override;
  // The character cell of the display's fixed font.
  virtual platform::Size FontCell() const { return {1, 1}; }

  platform::Platform& Platform() { return platform::ThePlatform(); }
  ScreenState& State() { return *FindScreenState(window); }
  TextScreen& Screen() { return *FindTextScreen(window); }
  void Write(std::string_view bytes) { ASSERT_EQ(ScreenWrite(window, bytes), 0); }
  // Takes and dispatches every message that is there, as the program's pump does.
  void Pump();
  // The bytes of a row as the window shows them (its first 80 pixels).
  std::string ShownRow(std::int32_t row) const;
  const platform::Pixel& Shown(std::int32_t x, std::int32_t y) const;
  void SetColor(ColorIndex foreground, std::int32_t attribute);
  // Every cell of the grid in view, as shown at its place in the window: its byte, and the
  // colours that the cell's colour number and attribute give it (a normal blank shows the
  // surface).
  void ExpectWindowShowsModel();

  platform::HeadlessBackend* display = nullptr;
  platform::WindowHandle window = 0;
};

// Code page 932 bytes of あ.
inline constexpr std::string_view kA = "\x82\xa0";

}  // namespace tavorix
