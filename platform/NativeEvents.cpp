/*
 * Turns what a backend reports into window state changes and queued messages. Resize updates the
 * window's record and invalidates it at once, while its Size message waits in the queue like the
 * input messages; focus and activation go to the window manager instead. TrackLimits asks the
 * procedure directly, so the window can vanish during the call and is looked up again afterwards.
 */
#include "platform/NativeEvents.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Platform.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

namespace {

// Track sizes that no window reaches; a window procedure lowers them on GetMinMaxInfo.
constexpr std::int32_t kLargestTrackSize = 32767;

bool IsMouseMessage(MessageKind kind) {
  switch (kind) {
    case MessageKind::MouseMove:
    case MessageKind::LButtonDown:
    case MessageKind::LButtonUp:
    case MessageKind::LButtonDoubleClick:
    case MessageKind::RButtonDown:
    case MessageKind::RButtonUp:
    case MessageKind::RButtonDoubleClick: return true;
    default: return false;
  }
}

}  // namespace

void NativeEvents::Resize(WindowHandle window, Size client, SizeKind kind,
                          std::optional<Size> windowSize) {
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return;
  // Adjusting an empty rectangle leaves just what the frame adds to a client area.
  const Rect frame = platform_.Windows().AdjustWindowRect({0, 0, 0, 0}, state->style);
  if (kind != SizeKind::Minimized) {
    const std::optional<MinMaxInfo> asked = TrackLimits(window);
    // The procedure has just run and may have changed the table, so the earlier pointer is not
    // used again.
    state = windows_.Find(window);
    if (!asked || state == nullptr) return;
    const MinMaxInfo& limits = *asked;
    // The limits are for the whole window, so the frame is added before clamping and taken off
    // after: a client width of 50 with a frame of 8 and a minimum of 100 becomes 100 - 8 = 92. The
    // inner max keeps the upper bound from falling below the lower, which std::clamp requires; the
    // minimum wins.
    client.width = std::clamp(client.width + frame.Width(), limits.minTrackSize.width,
                              std::max(limits.minTrackSize.width, limits.maxTrackSize.width)) -
                   frame.Width();
    client.height = std::clamp(client.height + frame.Height(), limits.minTrackSize.height,
                               std::max(limits.minTrackSize.height, limits.maxTrackSize.height)) -
                    frame.Height();
  }
  // A maximum smaller than the frame would leave a negative size: 5 - 8 gives -3, stored as 0.
  client.width = std::max(client.width, 0);
  client.height = std::max(client.height, 0);
  state->client = client;
  const Size whole =
      windowSize.value_or(Size{client.width + frame.Width(), client.height + frame.Height()});
  state->windowRect.right = state->windowRect.left + whole.width;
  state->windowRect.bottom = state->windowRect.top + whole.height;
  state->minimized = kind == SizeKind::Minimized;
  if (kind == SizeKind::Minimized) {
    state->show = ShowState::Minimized;
  } else if (kind == SizeKind::Maximized) {
    state->show = ShowState::Maximized;
  } else if (state->show != ShowState::Hide) {
    // Hide is left standing in this case, while minimizing or maximizing replaces it.
    state->show = ShowState::Normal;
  }
  platform_.Painting().Invalidate(window, nullptr, true);
  // Posted messages leave the queue before a Paint, so the procedure learns the new size before it
  // paints.
  platform_.Messages().Post({window, MessageKind::Size, static_cast<std::uintptr_t>(kind),
                             MakeLong(client.width, client.height)});
}

std::optional<MinMaxInfo> NativeEvents::TrackLimits(WindowHandle window) {
  if (windows_.Find(window) == nullptr) return std::nullopt;
  MinMaxInfo limits{{kLargestTrackSize, kLargestTrackSize}, {0, 0}};
  // Sent, not posted: the procedure answers through a pointer to this local, which is gone once
  // the function returns.
  platform_.Messages().Send(window, MessageKind::GetMinMaxInfo, 0,
                            reinterpret_cast<std::intptr_t>(&limits));
  // The procedure may have destroyed the window while answering.
  WindowState* state = windows_.Find(window);
  if (state == nullptr) return std::nullopt;
  state->trackLimits = limits;
  return limits;
}

void NativeEvents::Focus(WindowHandle window, bool gained) {
  platform_.Windows().NoteFocus(window, gained);
}

void NativeEvents::Activate(WindowHandle window, bool active) {
  platform_.Windows().NoteActivation(window, active);
}

void NativeEvents::Close(WindowHandle window) {
  if (platform_.Windows().IsWindow(window)) {
    platform_.Messages().Post({window, MessageKind::Close, 0, 0});
  }
}

void NativeEvents::Scroll(WindowHandle window, ScrollBar bar, ScrollRequest request,
                          std::int32_t pos) {
  if (!platform_.Windows().IsEnabled(window)) return;
  const MessageKind kind = bar == ScrollBar::Vertical ? MessageKind::VScroll : MessageKind::HScroll;
  platform_.Messages().Post(
      {window, kind, static_cast<std::uintptr_t>(MakeLong(static_cast<std::int32_t>(request), pos)),
       0});
}

void NativeEvents::Mouse(WindowHandle window, MessageKind kind, Point position) {
  if (!IsMouseMessage(kind) || !platform_.Windows().IsEnabled(window)) return;
  platform_.Messages().Post({window, kind, 0, MakeLong(position.x, position.y)});
}

void NativeEvents::SysCommand(WindowHandle window, std::uint32_t command) {
  if (platform_.Windows().IsEnabled(window)) {
    platform_.Messages().Post({window, MessageKind::SysCommand, command, 0});
  }
}

void NativeEvents::Help(WindowHandle window) {
  if (platform_.Windows().IsEnabled(window)) {
    platform_.Messages().Post({window, MessageKind::Help, 0, 0});
  }
}

void NativeEvents::Expose(WindowHandle window, Rect area) {
  // Nothing is posted: the queue makes a Paint from the invalid area once no posted message is
  // left.
  platform_.Painting().Invalidate(window, &area, true);
}

}  // namespace tavorix::platform
