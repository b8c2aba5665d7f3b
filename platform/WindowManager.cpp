/*
 * Registers window classes, makes windows from them and takes them through showing, activation,
 * focus and destruction, with the state in the window table and the native side in the backend.
 * Sent messages run a window procedure inside the call, and that procedure may call back in here
 * or destroy windows, so handles and state are checked again after some sends. The active and the
 * focused window are one handle each, 0 for none, and are updated before the messages about them
 * go out. Changes the program asks for are sent, while those the backend reports are posted.
 */
#include "platform/WindowManager.h"

#include <algorithm>
#include <new>

#include "platform/Backend.h"
#include "platform/Platform.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

bool WindowManager::RegisterClass(const WindowClass& windowClass) {
  if (windowClass.procedure == nullptr || windowClass.name.empty()) return false;
  for (const auto& known : classes_) {
    if (known.name == windowClass.name) return false;
  }
  // The backend is asked before the class is stored, so a class it refuses leaves no entry and its
  // name can be registered later.
  if (!backend_.ClassRegistered(windowClass)) return false;
  classes_.push_back(windowClass);
  return true;
}

WindowHandle WindowManager::Create(std::string_view className, const CreateParams& params) {
  const auto found = std::find_if(classes_.begin(), classes_.end(),
                                  [&](const WindowClass& c) { return c.name == className; });
  if (found == classes_.end()) return 0;
  WindowHandle handle = 0;
  try {
    WindowState& state = windows_.Add();
    state.className = found->name;
    state.procedure = found->procedure;
    state.background = found->background;
    state.classStyle = found->style;
    state.style = params.style;
    state.title = params.title;
    state.userData = params.userData;
    state.client = backend_.DefaultClientSize();
    const Rect frame = backend_.AdjustWindowRect(state.ClientRect(), params.style);
    // Only the size of the adjusted rectangle is kept, with the corner put at 0, 0. If the frame
    // adds 10 to the width and 30 to the height, a 640 by 480 client area gives {0, 0, 650, 510}.
    state.windowRect = {0, 0, frame.Width(), frame.Height()};
    state.systemMenu = StandardSystemMenu();
    handle = state.handle;
    backend_.WindowCreated(handle, params);
  } catch (const std::bad_alloc&) {
    // No memory for the window or its native side: the window cannot be made.
    if (handle != 0) {
      windows_.Remove(handle);
      backend_.WindowDestroyed(handle);
    }
    return 0;
  }
  const auto paramsPointer = reinterpret_cast<std::intptr_t>(&params);
  // Sent once the window is in the table and has its native side, so the procedure can already use
  // the handle. The pointer to params is good only during this call.
  if (platform_.Messages().Send(handle, MessageKind::Create, 0, paramsPointer) == -1) {
    windows_.Remove(handle);
    backend_.WindowDestroyed(handle);
    return 0;
  }
  return handle;
}

void WindowManager::Destroy(WindowHandle window) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr || state->destroying) return;
  // The procedure may call Destroy for the same window while it handles KillFocus or Destroy; the
  // flag makes that inner call return, so the teardown runs once.
  state->destroying = true;
  if (active_ == window) active_ = 0;
  // Focus, caret and the Destroy message are dealt with while the window is still in the table, so
  // its procedure can still read its user data. Removing it first would leave these steps without
  // a window.
  if (focus_ == window) SetFocus(0);
  platform_.Caret().WindowGone(window);
  platform_.Messages().Send(window, MessageKind::Destroy);
  windows_.Remove(window);
  backend_.WindowDestroyed(window);
}

void WindowManager::DestroyAll() {
  // A copy of the handles, because each Destroy changes the table. A window that another one's
  // procedure has destroyed meanwhile is no longer found, and Destroy skips it.
  const std::vector<WindowHandle> open = windows_.Handles();
  for (auto window = open.rbegin(); window != open.rend(); ++window) Destroy(*window);
}

void WindowManager::SetUserData(WindowHandle window, void* data) {
  if (WindowState* state = windows_.Find(window)) state->userData = data;
}

std::uint32_t WindowManager::GetStyle(WindowHandle window) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->style : 0;
}

std::string WindowManager::GetClassName(WindowHandle window) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->className : std::string();
}

std::uint32_t WindowManager::GetClassStyle(WindowHandle window) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->classStyle : 0;
}

Rect WindowManager::AdjustWindowRect(Rect client, std::uint32_t style) const {
  return backend_.AdjustWindowRect(client, style);
}

Rect WindowManager::GetWindowRect(WindowHandle window) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->windowRect : Rect{};
}

Rect WindowManager::GetClientRect(WindowHandle window) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->ClientRect() : Rect{};
}

std::optional<MinMaxInfo> WindowManager::TrackLimits(WindowHandle window) const {
  const WindowState* state = windows_.Find(window);
  return state ? state->trackLimits : std::nullopt;
}

void WindowManager::Move(WindowHandle window, Rect windowRect, bool repaint) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  state->windowRect = windowRect;
  backend_.MoveWindow(window, windowRect);
  if (repaint) platform_.Painting().Invalidate(window, nullptr, true);
}

void WindowManager::Show(WindowHandle window, ShowState showState) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  // Read before the new state is stored: the full repaint below is due only when the window goes
  // from not visible to visible.
  const bool wasShown = state->Visible();
  state->show = showState;
  state->minimized = showState == ShowState::Minimized;
  backend_.ShowWindow(window, showState);
  // The backend's answer (a size message sent at once) may have destroyed the window.
  if (!IsWindow(window)) return;
  const bool shown = showState != ShowState::Hide && showState != ShowState::Minimized;
  MessageQueue& messages = platform_.Messages();
  if (shown && !wasShown) platform_.Painting().Invalidate(window, nullptr, true);
  if (shown && active_ != window) {
    const WindowHandle previous = active_;
    // Set before either message: when window 2 is shown while 1 is active, the procedure of 1 gets
    // its Activate 0 with GetActive() already giving 2, and then 2 gets Activate 1.
    active_ = window;
    if (previous != 0) messages.Send(previous, MessageKind::Activate, 0);
    messages.Send(window, MessageKind::Activate, 1);
  } else if (!shown && active_ == window) {
    active_ = 0;
    messages.Send(window, MessageKind::Activate, 0);
    // Tested after the Activate message, since the procedure may have moved the focus itself by
    // then.
    if (focus_ == window) SetFocus(0);
  }
}

ShowState WindowManager::StartupShowState() const {
  return backend_.StartupShowState();
}

void WindowManager::Enable(WindowHandle window, bool enable) {
  if (WindowState* state = windows_.Find(window)) state->enabled = enable;
}

void WindowManager::SetFocus(WindowHandle window) {
  if (window != 0 && !IsWindow(window)) return;
  if (focus_ == window) return;
  const WindowHandle previous = focus_;
  focus_ = window;
  MessageQueue& messages = platform_.Messages();
  if (previous != 0) messages.Send(previous, MessageKind::KillFocus, window);
  // The KillFocus procedure may have moved the focus on. If the focus goes from 1 to 2 and 1
  // answers by calling SetFocus(3), the inner call has already told 3, and 2 must not hear that it
  // has the focus.
  if (window != 0 && focus_ == window) messages.Send(window, MessageKind::SetFocus, previous);
}

void WindowManager::NoteActivation(WindowHandle window, bool active) {
  if (!IsWindow(window)) return;
  if (active) {
    active_ = window;
  } else if (active_ == window) {
    active_ = 0;
  }
  platform_.Messages().Post({window, MessageKind::Activate, active ? 1u : 0u, 0});
}

void WindowManager::NoteFocus(WindowHandle window, bool gained) {
  if (!IsWindow(window)) return;
  MessageQueue& messages = platform_.Messages();
  // A report that agrees with focus_ posts nothing, so a focus already given by SetFocus is not
  // announced a second time when the backend reports it.
  if (gained && focus_ != window) {
    const WindowHandle previous = focus_;
    focus_ = window;
    if (previous != 0) messages.Post({previous, MessageKind::KillFocus, window, 0});
    messages.Post({window, MessageKind::SetFocus, previous, 0});
  } else if (!gained && focus_ == window) {
    focus_ = 0;
    messages.Post({window, MessageKind::KillFocus, 0, 0});
  }
}

}  // namespace tavorix::platform
