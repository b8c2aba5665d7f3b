// The windows of the window system: classes and the windows made from them, their life from
// Create to Destroy, the data the program hangs on them, their styles, places and sizes, showing
// and activation, and the keyboard focus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

class Platform;
class WindowBackend;

// Window styles: the overlapped frame with caption, system menu and sizing border, and the two
// scroll bars.
enum WindowStyle : std::uint32_t {
  kStyleOverlappedWindow = 0x00CF0000,
  kStyleVScroll = 0x00200000,
  kStyleHScroll = 0x00100000,
};

// Class styles.
enum ClassStyle : std::uint32_t { kClassDoubleClicks = 0x0008 };

struct WindowClass {
  std::string name;
  std::uint32_t style = 0;
  WindowProcedure procedure = nullptr;
  Rgb background;  // the class brush, used by the default erase
};

// What the Create message's lParam points to.
struct CreateParams {
  std::string title;  // code page 932
  std::uint32_t style = 0;
  void* userData = nullptr;
};

class WindowManager {
 public:
  WindowManager(Platform& platform, WindowTable& windows, WindowBackend& backend)
      : platform_(platform), windows_(windows), backend_(backend) {}

  bool RegisterClass(const WindowClass& windowClass);
  // Creates a top-level window, hidden, with the backend's default client size; sends Create
  // before returning. 0 when the class is unknown or the procedure refused the creation (a
  // refused window gets no Destroy).
  WindowHandle Create(std::string_view className, const CreateParams& params);
  // Sends KillFocus when the window has the focus, then Destroy; its caret goes with it.
  void Destroy(WindowHandle window);
  // Destroys every window still open, the newest first.
  void DestroyAll();
  // The lookups below are asked for nearly every message and drawing call, so they are inline.
  bool IsWindow(WindowHandle window) const { return windows_.Find(window) != nullptr; }
  void SetUserData(WindowHandle window, void* data);
  void* GetUserData(WindowHandle window) const {
    const WindowState* state = windows_.Find(window);
    return state ? state->userData : nullptr;
  }
  std::uint32_t GetStyle(WindowHandle window) const;
  // The name of the window's class; empty for no window.
  std::string GetClassName(WindowHandle window) const;
  // The style of the window's class (ClassStyle bits); 0 for no window.
  std::uint32_t GetClassStyle(WindowHandle window) const;

  // The window rectangle whose client area is `client` for this style (frame and caption added).
  Rect AdjustWindowRect(Rect client, std::uint32_t style) const;
  Rect GetWindowRect(WindowHandle window) const;
  Rect GetClientRect(WindowHandle window) const;
  // The track sizes that the window's procedure gave when it was last asked (on a resize);
  // nothing before that. A backend whose system asks for them at any moment answers with these.
  std::optional<MinMaxInfo> TrackLimits(WindowHandle window) const;
  // Moves and sizes the window; the backend answers with a Size message.
  void Move(WindowHandle window, Rect windowRect, bool repaint);

  // Showing a window activates it (Activate, and the default processing gives it the focus);
  // hiding or minimising the active window deactivates it and takes the focus away.
  void Show(WindowHandle window, ShowState state);
  bool IsMinimized(WindowHandle window) const {
    const WindowState* state = windows_.Find(window);
    return state != nullptr && state->minimized;
  }
  // The show state the user asked for when starting the program.
  ShowState StartupShowState() const;
  bool IsEnabled(WindowHandle window) const {
    const WindowState* state = windows_.Find(window);
    return state != nullptr && state->enabled;
  }
  void Enable(WindowHandle window, bool enable);
  WindowHandle GetActive() const { return active_; }

  // Sends KillFocus to the window that loses the focus, then SetFocus to the one that gains it.
  void SetFocus(WindowHandle window);
  WindowHandle GetFocus() const { return focus_; }

  // What the backend reports: the window became active or inactive, gained or lost the focus.
  // The messages are posted rather than sent, as for every native event.
  void NoteActivation(WindowHandle window, bool active);
  void NoteFocus(WindowHandle window, bool gained);

 private:
  Platform& platform_;
  WindowTable& windows_;
  WindowBackend& backend_;
  std::vector<WindowClass> classes_;
  WindowHandle focus_ = 0;
  WindowHandle active_ = 0;
};

}  // namespace tavorix::platform
