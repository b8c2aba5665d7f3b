/*
 * Gives a test an X server of its own (Xvfb) and lets it act there as the user would. The
 * constructor starts the server and learns its display name, which then goes into the environment
 * of the programs and tools started here and into the connections that the methods open for
 * themselves. Keys, pointer and clipboard go through xdotool and xclip; windows, focus and pixels
 * are handled through Xlib. Since a window can vanish between two requests, lookups return an
 * empty result instead of failing the test. Pictures are read from the screen as a whole, so they
 * show what a user would see.
 */
#include "tests/support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <thread>

extern char** environ;

namespace tavorix::test {
namespace {

using Clock = std::chrono::steady_clock;

// How long the server may take to come up; it usually takes a fifth of a second.
constexpr auto kServerStartLimit = std::chrono::seconds(20);
// How long one helper command (xdotool, xclip) may take.
constexpr auto kToolLimit = std::chrono::seconds(10);

// A connection to the display for one piece of work. Errors about windows that have gone are
// expected (a window may close while it is looked at) and are ignored.
class Connection {
 public:
  explicit Connection(const std::string& name) {
    // Xlib's own handler ends the process on an error. The handler belongs to the process, not to
    // a connection, so it is set once, before the first display is opened, and stays in force
    // afterwards.
    static const bool quiet = (XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }), true);
    (void)quiet;
    display_ = XOpenDisplay(name.c_str());
  }
  ~Connection() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* operator*() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }
  Window Root() const { return DefaultRootWindow(display_); }
  // False has the display make an atom that it does not know yet, so a name nobody has used still
  // gives a usable atom.
  Atom Intern(const char* name) const { return XInternAtom(display_, name, False); }

  // A property of 8-bit items, as bytes.
  std::string Bytes(Window window, const char* name, Atom type) const {
    std::string bytes;
    Read(window, name, type, 8, [&](const unsigned char* data, unsigned long count) {
      bytes.assign(reinterpret_cast<const char*>(data), count);
    });
    return bytes;
  }
  // A property of 32-bit items, which Xlib hands over as longs.
  std::vector<long> Longs(Window window, const char* name, Atom type) const {
    std::vector<long> items;
    Read(window, name, type, 32, [&](const unsigned char* data, unsigned long count) {
      const long* begin = reinterpret_cast<const long*>(data);
      items.assign(begin, begin + count);
    });
    return items;
  }

 private:
  // Calls `take` only for data of the wanted item size. A property that is missing or of another
  // type leaves the caller's container empty. The data is freed right after the call, so `take`
  // has to copy it.
  template <typename Take>
  void Read(Window window, const char* name, Atom type, int wantedFormat, Take take) const {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length counts units of 4 bytes, so 1 << 24 allows for 64 MiB. False leaves the property
    // on the window.
    if (XGetWindowProperty(display_, window, Intern(name), 0, 1L << 24, False, type, &actualType,
                           &format, &count, &remaining, &data) != Success ||
        data == nullptr) {
      return;
    }
    if (format == wantedFormat) take(data, count);
    XFree(data);
  }

  Display* display_ = nullptr;
};

// Serves the server itself, which gets the test's environment as it is; the programs on the
// display get that of Environment().
std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  return environment;
}

// Gives every character of `text` that the keyboard has no key for a key of its own, on a
// keycode that has no symbols. xdotool would otherwise bind such a character to a spare key for
// the moment of its press and bind it back at once, and a client that reads the keyboard's map
// only after that (a busy program) takes the press for another key.
void GiveKeysFor(const Connection& x, const std::string& text) {
  int lowest = 0;
  int highest = 0;
  XDisplayKeycodes(*x, &lowest, &highest);
  int perKeycode = 0;
  KeySym* map =
      XGetKeyboardMapping(*x, static_cast<KeyCode>(lowest), highest - lowest + 1, &perKeycode);
  if (map == nullptr) return;
  // A keycode counts as used as soon as one of its columns, such as the one for Shift, has a
  // symbol.
  std::vector<bool> used(static_cast<std::size_t>(highest - lowest + 1));
  for (int code = lowest; code <= highest; ++code) {
    for (int column = 0; column < perKeycode; ++column) {
      if (map[(code - lowest) * perKeycode + column] != NoSymbol) used[code - lowest] = true;
    }
  }
  XFree(map);
  int next = lowest;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Takes the payload bits of the first byte, then six from each byte after it. For é (C3 A9)
    // the mask is 0x7F >> 2 = 0x1F, which leaves 3, and 3 << 6 | 0x29 is 0xE9.
    std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    if (point < 0x80) continue;
    // Latin-1 characters have their code point as key symbol; others have it with 0x01000000
    // added, so € (U+20AC) is 0x010020AC.
    const KeySym symbol = point < 0x100 ? point : 0x01000000 | point;
    if (XKeysymToKeycode(*x, symbol) != 0) continue;
    while (next <= highest && used[next - lowest]) ++next;
    // With no free keycode left, the remaining characters are left to xdotool's own way of binding
    // them.
    if (next > highest) break;
    std::vector<KeySym> symbols(static_cast<std::size_t>(perKeycode), NoSymbol);
    symbols[0] = symbol;
    // The second column is the one used with Shift, so the key gives the same character whether
    // Shift is down or not.
    if (perKeycode > 1) symbols[1] = symbol;
    XChangeKeyboardMapping(*x, next, perKeycode, symbols.data(), 1);
    used[next - lowest] = true;
  }
  // Waits until the server has taken in the changes, since the typing starts right after this.
  XSync(*x, False);
}

// Cuts the area to the screen, because the server refuses to read beyond it. The picture can thus
// be smaller than asked for, and nothing is returned when no part is on the screen.
std::optional<Picture> GrabArea(const Connection& x, int left, int top, int width, int height) {
  XWindowAttributes root{};
  if (!XGetWindowAttributes(*x, x.Root(), &root)) return std::nullopt;
  // The right and bottom edges have to be worked out before left and top are moved: left -10 with
  // width 100 ends at 90, and the picture is then 90 wide from 0.
  const int right = std::min(left + width, root.width);
  const int bottom = std::min(top + height, root.height);
  left = std::max(left, 0);
  top = std::max(top, 0);
  if (right <= left || bottom <= top) return std::nullopt;
  XImage* image = XGetImage(*x, x.Root(), left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  // Scales a channel of any width to 0 to 255: with the 5-bit mask 0xF800 the value 31 gives 255
  // and 16 gives 131. A mask of 0 has no lowest bit to count to, so it is dealt with first.
  const auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
    if (mask == 0) return 0;
    const int shift = __builtin_ctzl(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long most = mask >> shift;
    return static_cast<std::uint32_t>(value * 255 / most);
  };
  Picture picture;
  picture.width = right - left;
  picture.height = bottom - top;
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                         static_cast<std::size_t>(picture.height));
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      // Packs the pixel as 0xRRGGBB, whatever layout the screen has; WindowIcons() uses the same
      // form.
      picture.pixels.push_back(channel(pixel, image->red_mask) << 16 |
                               channel(pixel, image->green_mask) << 8 |
                               channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return picture;
}

// Returns nothing when the window has gone. Properties that a program has not set leave their
// fields as they were.
std::optional<WindowInfo> Describe(const Connection& x, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(*x, window, &attributes)) return std::nullopt;
  WindowInfo info;
  info.id = window;
  // Viewable is more than mapped: the windows around this one have to be mapped as well.
  info.mapped = attributes.map_state == IsViewable;
  info.width = attributes.width;
  info.height = attributes.height;
  info.border = attributes.border_width;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a frame, so the window's
  // inner corner is translated to screen coordinates.
  XTranslateCoordinates(*x, window, x.Root(), 0, 0, &info.x, &info.y, &child);
  XClassHint hint{};
  if (XGetClassHint(*x, window, &hint)) {
    if (hint.res_name != nullptr) info.instance = hint.res_name;
    if (hint.res_class != nullptr) info.className = hint.res_class;
    // Xlib allocates both strings for the caller, so they are freed once copied.
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  info.title = x.Bytes(window, "_NET_WM_NAME", x.Intern("UTF8_STRING"));
  // Older programs set only WM_NAME, whose encoding varies, so any type is accepted there.
  if (info.title.empty()) info.title = x.Bytes(window, "WM_NAME", AnyPropertyType);
  const std::vector<long> pid = x.Longs(window, "_NET_WM_PID", XA_CARDINAL);
  if (!pid.empty()) info.pid = static_cast<int>(pid.front());
  return info;
}

// A window manager puts each program's window into a frame of its own: the program's window is
// the one in it that has a window manager state. A window that is no frame stands for itself.
Window ClientOf(const Connection& x, Window window, int depth = 0) {
  // Searches the children in turn and each child's own children before the next one, down to three
  // levels below the first window. If none has the state, or the tree cannot be read, the window
  // itself is the answer.
  const Atom state = x.Intern("WM_STATE");
  if (depth > 2 || !x.Longs(window, "WM_STATE", state).empty()) return window;
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(*x, window, &root, &parent, &children, &count)) return window;
  Window client = window;
  for (unsigned i = 0; i < count && client == window; ++i) {
    const Window found = ClientOf(x, children[i], depth + 1);
    // A child that comes back as itself may be a client or merely a window with nothing found in
    // it. The state tells which, while a different window is a client already.
    if (found != children[i] || !x.Longs(found, "WM_STATE", state).empty()) client = found;
  }
  if (children != nullptr) XFree(children);
  return client;
}

}  // namespace

// Looks for the programs only and starts nothing, so a server can still fail to come up later.
bool VirtualDisplay::Available() {
  return !FindProgram("Xvfb").empty() && !FindProgram("xdotool").empty() &&
         !FindProgram("xclip").empty();
}

// Each way of failing puts a reason into failure_ and leaves name_ unset. name_ is filled in last,
// once the server takes connections.
VirtualDisplay::VirtualDisplay(Screen screen) {
  std::string pattern = std::filesystem::temp_directory_path() / "tavorix4-display-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    failure_ = "no temporary directory";
    return;
  }
  directory_ = pattern;
  // The server writes its display number into this pipe once it takes connections.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    failure_ = "no pipe";
    return;
  }
  ready[0] = AboveStandard(ready[0]);
  ready[1] = AboveStandard(ready[1]);
  SpawnOptions options;
  // Both ends of the pipe close on exec, so the write end has to be named here to reach Xvfb,
  // which is told its number below.
  options.keepOpen = ready[1];
  options.orphanSignal = SIGTERM;  // so that it removes its lock file and socket
  const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                           "x" + std::to_string(screen.depth);
  // With -displayfd the server picks a free display number itself, so that tests can run side by
  // side. -noreset matters because the methods connect only briefly: without it the server would
  // reset when the last client leaves and lose, for example, the keys that GiveKeysFor() added.
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", size,
                               "-nolisten", "tcp", "-noreset"},
      ProcessEnvironment(), options);
  // With this copy closed, the server's is the one left, so a server that dies makes the read
  // below end at once instead of waiting for the limit.
  close(ready[1]);
  std::string number;
  const auto end = Clock::now() + kServerStartLimit;
  // The number may arrive in pieces and is complete only with its newline. The time left is worked
  // out anew each round, so the pieces share one limit.
  while (server_->Started() && number.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    pollfd wait{ready[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[16];
    const ssize_t got = read(ready[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  close(ready[0]);
  if (number.find('\n') == std::string::npos) {
    failure_ = "Xvfb did not start: " + (server_->Started() ? server_->Output() : "not found");
    server_->Stop();
    return;
  }
  // "99\n" from the pipe becomes the display name ":99".
  name_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() {
  server_.reset();
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

// Builds on the test's own environment, puts the display's settings over it and then `extra` over
// both. A name set here or in `extra` appears once in the result, since programs differ in which
// of two equal names they take.
std::vector<std::string> VirtualDisplay::Environment(const std::vector<std::string>& extra) const {
  std::vector<std::string> given{
      "DISPLAY=" + name_,
      // A bare display has no accessibility bus and no settings service; and the input method of
      // the machine (GTK takes uim wherever it is installed) would keep files in the real home.
      "NO_AT_BRIDGE=1",
      "GSETTINGS_BACKEND=memory",
      "GTK_IM_MODULE=gtk-im-context-simple",
  };
  given.insert(given.end(), extra.begin(), extra.end());
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  // WAYLAND_DISPLAY is dropped without a replacement, as a program that knows both systems could
  // otherwise open its window on the desktop of the machine.
  std::set<std::string> replaced{"WAYLAND_DISPLAY"};
  for (const std::string& entry : given) replaced.insert(nameOf(entry));
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!replaced.contains(nameOf(*entry))) environment.emplace_back(*entry);
  }
  // Later entries win over earlier ones of the same name.
  for (auto entry = given.begin(); entry != given.end(); ++entry) {
    // With "NO_AT_BRIDGE=0" in `extra`, the "NO_AT_BRIDGE=1" above finds a later entry of its name
    // and is left out.
    const bool overridden = std::any_of(entry + 1, given.end(), [&](const std::string& later) {
      return nameOf(later) == nameOf(*entry);
    });
    if (!overridden) environment.push_back(*entry);
  }
  return environment;
}

// Waits for the command to end. After a time-out the status keeps its initial value and timedOut
// is set, but what the command printed until then is still handed back. A command that did not
// start gives an untouched result.
CommandResult VirtualDisplay::Run(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds limit,
                                  const std::vector<std::string>& extra) const {
  CommandResult result;
  ChildProcess child(argv, Environment(extra));
  if (!child.Started()) return result;
  if (const std::optional<int> status = child.Wait(limit)) {
    result.status = *status;
  } else {
    result.timedOut = true;
    child.Stop(std::chrono::milliseconds(500));
  }
  result.output = child.Output();
  return result;
}

// Does not wait, and returns an object even when the program could not be started, so the caller
// has to ask Started(). The caller owns the process from here on.
std::unique_ptr<ChildProcess> VirtualDisplay::Start(const std::vector<std::string>& argv,
                                                    const std::vector<std::string>& extra,
                                                    const std::filesystem::path& input) const {
  SpawnOptions options;
  options.input = input;
  return std::make_unique<ChildProcess>(argv, Environment(extra), options);
}

// Goes through the top-level windows from the bottom of the stack to the top, so the last one lies
// above the others. Windows that are not shown are in the list too, with `mapped` false.
std::vector<WindowInfo> VirtualDisplay::Windows() const {
  std::vector<WindowInfo> windows;
  const Connection x(name_);
  if (!x) return windows;
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(*x, x.Root(), &root, &parent, &children, &count)) return windows;
  for (unsigned i = 0; i < count; ++i) {
    if (std::optional<WindowInfo> info = Describe(x, ClientOf(x, children[i]))) {
      windows.push_back(*info);
    }
  }
  if (children != nullptr) XFree(children);
  return windows;
}

// Looks at least once, even with a limit of 0, and only at windows that are shown. If several
// match, the lowest in the stack is returned.
std::optional<WindowInfo> VirtualDisplay::WaitForWindow(
    const std::function<bool(const WindowInfo&)>& wanted, std::chrono::milliseconds limit) const {
  const auto end = Clock::now() + limit;
  for (;;) {
    for (const WindowInfo& window : Windows()) {
      if (window.mapped && wanted(window)) return window;
    }
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Takes the id as it is, without looking inside a frame, and so suits the ids that Windows()
// gives.
std::optional<WindowInfo> VirtualDisplay::Inspect(WindowId id) const {
  const Connection x(name_);
  if (!x) return std::nullopt;
  return Describe(x, id);
}

std::vector<Picture> VirtualDisplay::WindowIcons(WindowId window) const {
  std::vector<Picture> icons;
  const Connection x(name_);
  if (!x) return icons;
  // Each icon: width, height, then its pixels as ARGB, one to an item.
  const std::vector<long> items = x.Longs(window, "_NET_WM_ICON", XA_CARDINAL);
  // Several icons may follow one another: one of 2 by 2 takes 2 + 4 = 6 items, and the next starts
  // right after it.
  for (std::size_t at = 0; at + 2 <= items.size();) {
    Picture icon;
    icon.width = static_cast<int>(items[at]);
    icon.height = static_cast<int>(items[at + 1]);
    const std::size_t count =
        static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
    at += 2;
    // A size that is not positive, or that promises more pixels than there are, ends the reading;
    // the icons before it are kept. `at` is at most the number of items here, so the subtraction
    // cannot wrap.
    if (icon.width <= 0 || icon.height <= 0 || count > items.size() - at) break;
    for (std::size_t i = 0; i < count; ++i) {
      const auto argb = static_cast<std::uint32_t>(items[at + i]);
      const std::uint32_t alpha = argb >> 24;
      // Puts the pixel over black by its alpha, since a Picture has no transparency: a channel of
      // 255 with alpha 128 becomes 128.
      const auto over = [&](int shift) { return ((argb >> shift & 0xFF) * alpha / 255) << shift; };
      icon.pixels.push_back(over(16) | over(8) | over(0));
    }
    at += count;
    icons.push_back(std::move(icon));
  }
  return icons;
}

// The server ignores the request for a window that is not viewable, and something else may take
// the focus away again. So the real focus is asked for until it is this window or two seconds have
// passed.
bool VirtualDisplay::Focus(WindowId window) const {
  const Connection x(name_);
  if (!x) return false;
  XSetInputFocus(*x, window, RevertToParent, CurrentTime);
  XSync(*x, False);
  const auto end = Clock::now() + std::chrono::seconds(2);
  for (;;) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(*x, &focus, &revert);
    if (focus == window) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool VirtualDisplay::Type(const std::string& text, std::chrono::milliseconds delay) const {
  {
    // This scope closes the connection before xdotool runs. The keys have to be in place by then,
    // or xdotool would bind spare ones itself.
    const Connection x(name_);
    if (x) GiveKeysFor(x, text);
  }
  // xdotool reads the text in its locale's character set, which need not be UTF-8 where the test
  // runs.
  return Run({"xdotool", "type", "--delay", std::to_string(delay.count()), "--", text}, kToolLimit,
             {"LC_ALL=C.UTF-8"})
             .status == 0;
}

// Each entry is a key or a combination in xdotool's naming, such as "ctrl+s", and they are pressed
// one after another. The "--" keeps an entry that starts with a dash from being read as an option.
bool VirtualDisplay::Key(const std::vector<std::string>& keys,
                         std::chrono::milliseconds delay) const {
  std::vector<std::string> argv{"xdotool", "key", "--delay", std::to_string(delay.count()), "--"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return Run(argv, kToolLimit).status == 0;
}

// Takes screen coordinates, not the window's. --sync holds the click back until the pointer has
// arrived, and a count of 2 makes a double click.
bool VirtualDisplay::Click(int x, int y, int button, int count) const {
  return Run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click",
              "--repeat", std::to_string(count), std::to_string(button)},
             kToolLimit)
             .status == 0;
}

bool VirtualDisplay::MovePointer(int x, int y) const {
  return Run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)}, kToolLimit)
             .status == 0;
}

// True means that the request reached the server, not that the window has the size: a window
// manager may decide otherwise, so ask Inspect() for the result. X has no windows of size 0, and a
// negative number would turn into a huge unsigned one.
bool VirtualDisplay::Resize(WindowId window, int width, int height) const {
  const Connection x(name_);
  if (!x || width <= 0 || height <= 0) return false;
  XResizeWindow(*x, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(*x, False);
  return true;
}

bool VirtualDisplay::Move(WindowId window, int left, int top) const {
  const Connection x(name_);
  if (!x) return false;
  XMoveWindow(*x, window, left, top);
  XSync(*x, False);
  return true;
}

// Asks the program to close its window, as the close button of a window manager does. The program
// may still put up a question or refuse, so true only says that the message was sent.
bool VirtualDisplay::Close(WindowId window) const {
  const Connection x(name_);
  if (!x) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x.Intern("WM_PROTOCOLS");
  // Format 32 selects the `l` members of the data, which are filled in next.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(x.Intern("WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(*x, window, False, NoEventMask, &event);
  XSync(*x, False);
  return sent != 0;
}

std::optional<Picture> VirtualDisplay::Grab() const {
  const Connection x(name_);
  if (!x) return std::nullopt;
  // 1 << 15 is 32768, beyond the largest size a screen can have in X, so GrabArea() cuts it down
  // to the whole screen.
  return GrabArea(x, 0, 0, 1 << 15, 1 << 15);
}

// Copies the window's place on the screen without its border, so another window lying over it is
// in the picture too. A window that is not shown has no pixels there and gives nothing.
std::optional<Picture> VirtualDisplay::Grab(WindowId window) const {
  const Connection x(name_);
  if (!x) return std::nullopt;
  const std::optional<WindowInfo> info = Describe(x, window);
  if (!info || !info->mapped) return std::nullopt;
  return GrabArea(x, info->x, info->y, info->width, info->height);
}

bool VirtualDisplay::Screenshot(const std::filesystem::path& png) const {
  const std::optional<Picture> picture = Grab();
  return picture && WritePngFile(*picture, png);
}

bool VirtualDisplay::Screenshot(WindowId window, const std::filesystem::path& png) const {
  const std::optional<Picture> picture = Grab(window);
  return picture && WritePngFile(*picture, png);
}

// `target` names the form wanted, such as UTF8_STRING or image/png. The content comes from the
// program that owns the clipboard, which may be slow to answer, hence the limit. Nothing is
// returned when there is no owner or it does not offer that form.
std::optional<std::string> VirtualDisplay::Clipboard(const std::string& target,
                                                     std::chrono::milliseconds limit) const {
  CommandResult result = Run({"xclip", "-o", "-selection", "clipboard", "-t", target}, limit);
  if (result.timedOut || result.status != 0) return std::nullopt;
  return std::move(result.output);
}

}  // namespace tavorix::test
