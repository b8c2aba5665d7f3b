// What a backend gives the window system: native events, pixels, and the few services that need a
// real display or terminal. One backend runs per process; `Platform` owns it.
//
// A backend offers one part for each part of the window system that needs it. A backend may be
// one class that is every part (the headless display) or a composition of parts of its own (the
// terminal). The parts turn native events into messages only through `Platform::Native()`, never
// by calling the runtime. The part for pixels, DrawingBackend, is declared in PixelDrawing.h,
// beside the drawing layer that calls it inline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Deadline.h"
#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/PixelDrawing.h"
#include "platform/TextCaret.h"
#include "platform/UserDialogs.h"
#include "platform/WindowFrame.h"
#include "platform/WindowManager.h"

namespace tavorix::platform {

class Platform;

// Native events, gathered for the message queue.
class EventBackend {
 public:
  virtual ~EventBackend() = default;
  // Turns the native events that are already waiting into messages, without blocking.
  virtual void PollEvents() = 0;
  // Blocks until at least one native event became a message, or the deadline passed; events that
  // are already waiting are turned into messages first, as a poll would. Called only when the
  // queue is empty. Returns false on timeout; a wait without limit returns false only
  // when no event can ever come again (the platform then hands out a quit).
  virtual bool WaitEvents(const Deadline& deadline) = 0;
};

// The native windows behind the window system's windows, and their frames.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // The client size of a window whose size is left to the system.
  virtual Size DefaultClientSize() const { return {640, 400}; }
  // A class was registered with the window system; false refuses it (the system's own
  // registration failed).
  virtual bool ClassRegistered(const WindowClass& /*windowClass*/) { return true; }
  virtual void WindowCreated(WindowHandle window, const CreateParams& params) = 0;
  virtual void WindowDestroyed(WindowHandle window) = 0;
  // The frame and caption that a style adds around a client area.
  virtual Rect AdjustWindowRect(Rect client, std::uint32_t style) const = 0;
  // Asked to move and size the window; answers through NativeEvents::Resize.
  virtual void MoveWindow(WindowHandle window, Rect windowRect) = 0;
  virtual void ShowWindow(WindowHandle window, ShowState state) = 0;
  virtual ShowState StartupShowState() const { return ShowState::Normal; }
  virtual void TitleChanged(WindowHandle window, std::string_view title) = 0;
  virtual void ScrollBarChanged(WindowHandle window, ScrollBar bar,
                                const ScrollBarState& state) = 0;
  // The window's frame is to be drawn again (title, scroll bars, menu).
  virtual void FrameChanged(WindowHandle /*window*/) {}
  // Opens the window's system menu for the user, as the window system does when the menu is
  // entered from the keyboard or asked for with a right click. Called by the platform for a live
  // window only: by default processing of SysCommand kSysCommandKeyMenu (F10 released, Alt+Space)
  // and by window procedures (the main form when the right button is released over its grid, so
  // the menu is open before the next press).
  //
  // - `at`: where the menu's top-left corner goes, in client pixels of the window (the point of a
  //   click); without it, where the system menu opens from the keyboard (under the left end of the
  //   caption, or the top-left corner where there is no caption). A menu that would leave the
  //   screen is moved back onto it.
  // - The items are those of WindowFrame::SystemMenu(window) as they are when the menu opens, in
  //   their order, with their submenus; separators are lines, texts are code page 932 with "&"
  //   marking the mnemonic ("&&" is one "&"). An item whose `grayed` is set, and one the backend
  //   cannot carry out (Move, Size, Minimize, Maximize where it has no such thing; Restore while
  //   the window is normal), is shown grayed and cannot be chosen.
  // - The user chooses with the keys (arrows, Enter, the mnemonic; Escape or F10 or Alt+Space
  //   close it) and the mouse (a click on an item chooses it, a click outside closes the menu).
  // - A chosen item comes back as a SysCommand message with its command number, posted through
  //   NativeEvents::SysCommand once the menu has closed; a menu closed without a choice sends
  //   nothing. Nothing else of the window system is called on the way (no window procedure is
  //   called from inside the menu).
  // - It may return at once and show the menu while the program goes on (a toolkit's pop-up), or
  //   return once the menu has closed (a modal menu of the backend's own); callers rely on
  //   neither. Opening it while it is open does nothing.
  // The default does nothing: a backend without menus shows none.
  virtual void OpenSystemMenu(WindowHandle /*window*/, std::optional<Point> /*at*/) {}
  // A paint of the window begins: until PaintEnded, what is drawn into the window's canvas is meant
  // for `area` only. A backend may leave out what falls outside it, as a window system clips a
  // paint to its update region, and may show the paint's drawing as one when it ends.
  virtual void PaintBegun(WindowHandle /*window*/, Rect /*area*/) {}
  virtual void PaintEnded(WindowHandle /*window*/) {}
  // The main window's whole last screen when it goes, its rows in code page 932 up to the last
  // that holds anything: a backend that leaves the screen's text behind it when the program ends
  // (the terminal) leaves these rows, also those it could not show. The default keeps nothing.
  virtual void KeepLastScreen(std::vector<std::string> /*rows*/) {}
};

// The caret as the display shows it, and the input method.
class CaretBackend {
 public:
  virtual ~CaretBackend() = default;
  virtual void CaretChanged(const CaretState& caret) = 0;
  virtual bool HasInputMethod() const { return false; }
  virtual void PlaceConversionWindow(WindowHandle /*window*/, Point /*position*/) {}
};

// The system's clipboard.
class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual bool AllocationAllowed(std::size_t /*bytes*/) { return true; }
  virtual bool OpenClipboard(WindowHandle /*owner*/) { return true; }
  virtual void EmptyClipboard() {}
  virtual void SetClipboardText(std::string bytes) = 0;
  // False where the clipboard holds text only; the window's picture copy is then grayed.
  virtual bool ClipboardTakesPictures() const { return true; }
  // The backend owns the surface afterwards.
  virtual void SetClipboardPicture(SurfaceHandle picture) = 0;
  virtual void CloseClipboard() {}
};

// The bell, message boxes and help topics.
class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual void Beep() = 0;
  // Shows the box and waits for the answer.
  virtual MessageBoxResult MessageBox(const MessageBoxRequest& request) = 0;
  virtual bool ShowHelpTopic(WindowHandle owner, const HelpTopic& topic) = 0;
  virtual void CloseHelp(WindowHandle owner, const std::string& file) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once when the Platform takes the backend, before any part is used.
  virtual void Attach(Platform& platform) { platform_ = &platform; }

  virtual EventBackend& Events() = 0;
  virtual WindowBackend& Windows() = 0;
  virtual DrawingBackend& Drawing() = 0;
  virtual CaretBackend& Caret() = 0;
  virtual ClipboardBackend& Clipboard() = 0;
  virtual DialogBackend& Dialogs() = 0;

 protected:
  Platform* platform_ = nullptr;
};

}  // namespace tavorix::platform
