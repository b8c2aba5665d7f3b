// The record of a window: everything the window keeps from its creation until it is destroyed,
// hung on the platform's per-window user data and reached from the window's handle.
//
// Each part belongs to the layer that knows its type (the text screen to screen/, the key buffer
// to input/). That layer makes the part and hands the record the function that releases it, so
// the record owns every part, and releases it with the window, without knowing what it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tavorix {

struct TextScreen;  // screen/TextScreen.h
struct KeyBuffer;   // input/KeyBuffer.h

// A part of a window's record, released by the function of the layer that made it.
template <typename Part>
using WindowPart = std::unique_ptr<Part, void (*)(Part*)>;

enum class CopyFormat : std::uint8_t { Text };

// One form of a window; the main form lists only itself.
struct FormEntry {
  std::uint16_t kind = 0;
  std::uint32_t style = 0;
  std::string name;
};

struct WindowRecord {
  // The ScreenState from creation; the TextBuffer, drawing surface, screen font and background
  // brush with it.
  WindowPart<TextScreen> screen{nullptr, nullptr};
  WindowPart<KeyBuffer> keys{nullptr, nullptr};
  CopyFormat copyFormat = CopyFormat::Text;
  std::vector<FormEntry> forms;
};

// Gives the window an empty record (releasing one it had); false when there is no memory.
bool CreateWindowRecord(platform::WindowHandle window);
// The window's record; nullptr when it has none or there is no platform. Inline: every layer
// reaches its part of the window through it, for nearly every message and write.
inline WindowRecord* FindWindowRecord(platform::WindowHandle window) {
  if (!platform::HasPlatform()) return nullptr;
  return static_cast<WindowRecord*>(platform::ThePlatform().Windows().GetUserData(window));
}
// Releases the window's record with every part it still holds.
void ReleaseWindowRecord(platform::WindowHandle window);

}  // namespace tavorix
