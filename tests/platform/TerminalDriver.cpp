// A small program over the terminal backend for the real-terminal tests: a window with text in
// colours, a line edited from key messages, a message box, the copy menu. Every message it gets
// is logged to the file named by TAVORIX4_DRIVER_LOG, after a first line with its process id:
// its kind and wParam, or for a mouse button its kind and position (lParam).
//
// Keys beyond editing: Enter shows the line in a message box and starts a new one, or ends the
// program when the line is empty; Ctrl+C ends at once; F9 shows a long help topic; F8, F11 and
// F12 crash (an uncaught exception, a fault, an abort).
// With the argument --alert-first a message box without a window comes before the window; with
// --raise N the driver sends itself signal N once its window is shown.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Backend.h"
#include "platform/Platform.h"
#include "platform/terminal/TerminalBackend.h"

namespace {

using namespace tavorix::platform;

constexpr Size kGrid{80, 24};
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0},
    kBlue{0, 0, 255}, kYellow{255, 255, 0}, kMagenta{255, 0, 255};
constexpr std::int32_t kEditRow = 6;
// Six bytes and also six columns: two double-byte characters of two columns each, then a colon and
// a space. PlaceCaret relies on the two counts being equal.
constexpr std::string_view kPrompt = "\x96\xbc\x91\x4f: ";  // 名前:
constexpr std::uint32_t kCopyText = 103, kCopyPicture = 104;

struct Run {
  std::int32_t x, y;
  std::string_view text;
  Rgb glyph, fill;
  bool opaque;
};

// The fixed text of the window, code page 932.
constexpr Run kRuns[] = {
    {0, 0, "Tavorix4 terminal driver", kWhite, kBlack, false},
    {0, 1, "red", kRed, kBlack, false},
    {4, 1, "REVERSED", kBlack, kMagenta, true},
    {13, 1, "green", kGreen, kBlack, false},
    {19, 1, "blue on yellow", kBlue, kYellow, true},
    // かな漢字 ①○─αБ※ end
    {0, 2, "\x82\xa9\x82\xc8\x8a\xbf\x8e\x9a \x87\x40\x81\x9b\x84\x9f\x83\xbf\x84\x41\x81\xa6 end",
     kWhite, kBlack, false},
    {0, 3, "0123456789012345678901234567890123456789012345678901234567890123456789012345678X",
     kWhite, kBlack, false},
    {0, 23, "bottom", kWhite, kBlack, false},
    {77, 23, "END", kWhite, kBlack, false},
};

// Shared by Procedure and its helpers, since Procedure's parameters carry no pointer to it. edit
// is a byte offset into line and has to stand at the start of a character; origin is the grid cell
// shown at the client area's top left.
struct DriverState {
  WindowHandle window = 0;
  std::string line;  // code page 932
  std::size_t edit = 0;
  bool insert = true;
  bool shift = false;
  int lead = -1;  // a lead byte waiting for its trail byte
  Point origin;
  Size client = kGrid;
  std::FILE* log = nullptr;
};
DriverState state;

// Flushes after each line so that the log is complete up to a crash. A format with one %lu ignores
// b.
void Log(const char* format, unsigned long a, unsigned long b = 0) {
  if (state.log == nullptr) return;
  std::fprintf(state.log, format, a, b);
  std::fputc('\n', state.log);
  std::fflush(state.log);
}

// 0xA0 to 0xDF are left out because code page 932 has its one-byte katakana there: 0x82 is a lead
// byte, 0xB1 is a whole character.
bool IsLead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Right only when at is the start of a character, as a trail byte can have a lead byte's value. At
// the end of the line it gives 1.
std::size_t CharSizeAt(std::size_t at) {
  return at < state.line.size() && IsLead(static_cast<std::uint8_t>(state.line[at])) ? 2 : 1;
}

// Walks from the start of the line, because a byte alone doesn't show whether it is a trail byte.
// For the bytes 61 82 A0 and at = 3, i goes 0, 1, 3 and last ends at 1, giving 2.
std::size_t CharSizeBefore(std::size_t at) {
  std::size_t i = 0, last = 0;
  while (i < at) {
    last = i;
    i += CharSizeAt(i);
  }
  return at - last;
}

Platform& P() {
  return ThePlatform();
}

// With two bytes typed and the view unscrolled the caret goes to column 6 + 2 = 8. The position
// turns negative once its cell is scrolled out above or to the left.
void PlaceCaret() {
  P().Caret().SetPosition({static_cast<std::int32_t>(kPrompt.size() + state.edit) - state.origin.x,
                           kEditRow - state.origin.y});
}

// Runs from Paint and also straight after a key, without a paint message. The whole row is filled
// first since the text is drawn without its own fill, so a shortened line would leave old
// characters behind.
void DrawEditRow() {
  const Canvas canvas = P().Painting().GetWindowCanvas(state.window);
  const std::int32_t y = kEditRow - state.origin.y;
  P().Drawing().FillRect(canvas, {0, y, state.client.width, y + 1}, kBlack);
  P().Drawing().DrawText(canvas, P().Drawing().SystemFixedFont(), {-state.origin.x, y},
                         std::string(kPrompt) + state.line, kWhite, kBlack, false);
  PlaceCaret();
}

void Paint() {
  const PaintContext context = P().Painting().BeginPaint(state.window);
  for (const Run& run : kRuns) {
    P().Drawing().DrawText(context.canvas, P().Drawing().SystemFixedFont(),
                           {run.x - state.origin.x, run.y - state.origin.y}, run.text, run.glyph,
                           run.fill, run.opaque);
  }
  DrawEditRow();
  P().Painting().EndPaint(state.window, context);
}

// The view over the fixed grid, as far as the client area has room.
void FitView() {
  for (const ScrollBar bar : {ScrollBar::Horizontal, ScrollBar::Vertical}) {
    const bool vertical = bar == ScrollBar::Vertical;
    const std::int32_t total = vertical ? kGrid.height : kGrid.width;
    const std::int32_t visible = vertical ? state.client.height : state.client.width;
    // The largest origin is what the view can't show: a client 20 rows high leaves 24 - 20 = 4, so
    // an origin of 6 is pulled back to 4. A client as large as the grid gives 0.
    const std::int32_t largest = std::max(total - visible, 0);
    std::int32_t& origin = vertical ? state.origin.y : state.origin.x;
    origin = std::clamp(origin, 0, largest);
    P().Frame().SetScrollRange(state.window, bar, 0, largest);
    P().Frame().SetScrollPos(state.window, bar, origin);
  }
}

void ScrollView(ScrollBar bar, ScrollRequest request) {
  const bool vertical = bar == ScrollBar::Vertical;
  std::int32_t& origin = vertical ? state.origin.y : state.origin.x;
  const std::int32_t largest = P().Frame().GetScrollBar(state.window, bar).max;
  const std::int32_t before = origin;
  if (request == ScrollRequest::LineUp) origin = std::max(origin - 1, 0);
  if (request == ScrollRequest::LineDown) origin = std::min(origin + 1, largest);
  // Requests other than a line up or down leave origin unchanged, and then nothing is redrawn.
  if (origin == before) return;
  P().Frame().SetScrollPos(state.window, bar, origin);
  P().Painting().Redraw(state.window);
}

void CopyLine() {
  if (!P().Clipboard().Open(state.window)) return;
  P().Clipboard().Empty();
  P().Clipboard().SetText(state.line);
  P().Clipboard().Close();
}

// An empty line ends the program by way of the Destroy message, which posts the quit. Otherwise
// the line is cleared only after the box has been closed.
void Finish() {
  if (state.line.empty()) {
    P().Windows().Destroy(state.window);
    return;
  }
  {
    MessageBoxRequest request;
    request.owner = state.window;
    request.title = "Driver.EXE";
    request.text = "\x93\xfc\x97\xcd: " + state.line + "\r\n2\x8d\x73\x96\xda";  // 入力: …\r\n2行目
    request.icon = MessageIcon::Information;
    request.buttons = MessageButtons::OkHelp;
    P().Dialogs().MessageBox(request);
    Log("BoxClosed %lu", 0);
  }
  state.line.clear();
  state.edit = 0;
}

// A help topic of 40 lines, more than a terminal of 24 rows shows at once.
void ShowLongHelp() {
  HelpTopic topic;
  topic.file = "driver.hlp";
  topic.context = 7;
  topic.title = "\x83\x77\x83\x8b\x83\x76";  // ヘルプ
  // Adding 100 and dropping the first digit pads to two digits: 7 becomes 107, then 07.
  for (int line = 1; line <= 40; ++line)
    topic.text += "Line " + std::to_string(100 + line).substr(1) + "\r\n";
  P().GetBackend().Dialogs().ShowHelpTopic(state.window, topic);
  Log("HelpClosed %lu", 0);
}

// Characters arrive byte by byte. A lead byte is held in state.lead and leaves the line alone
// until its trail byte comes. The waiting lead is tested first because the trail may look like a
// lead itself, as in 82 82.
void Type(std::uint8_t byte) {
  std::string character(1, static_cast<char>(byte));
  if (state.lead >= 0) {
    character.insert(character.begin(), static_cast<char>(state.lead));
    state.lead = -1;
  } else if (IsLead(byte)) {
    state.lead = byte;
    return;
  }
  // Overwriting takes out a whole character whatever its size: x typed over a double-byte
  // character shortens the line by a byte. At the end there is nothing to replace, so the
  // character is inserted in either mode.
  if (state.insert || state.edit == state.line.size()) {
    state.line.insert(state.edit, character);
  } else {
    state.line.replace(state.edit, CharSizeAt(state.edit), character);
  }
  state.edit += character.size();
}

void OnCharacter(std::uint8_t byte) {
  switch (byte) {
    case 3: P().Windows().Destroy(state.window); return;
    case '\r': Finish(); break;
    case 8:
      if (state.edit > 0) {
        const std::size_t size = CharSizeBefore(state.edit);
        state.edit -= size;
        state.line.erase(state.edit, size);
      }
      break;
    default:
      if (byte < 0x20) return;
      Type(byte);
  }
  DrawEditRow();
}

void OnKeyDown(std::uint16_t key) {
  switch (key) {
    case kKeyShift: state.shift = true; return;
    case kKeyHome:
      if (state.shift) state.line.clear();
      state.edit = 0;
      break;
    case kKeyLeft:
      if (state.edit > 0) state.edit -= CharSizeBefore(state.edit);
      break;
    case kKeyRight:
      if (state.edit < state.line.size()) state.edit += CharSizeAt(state.edit);
      break;
    case kKeyDelete:
      if (state.edit < state.line.size()) state.line.erase(state.edit, CharSizeAt(state.edit));
      break;
    case kKeyInsert: state.insert = !state.insert; return;
    case kKeyF1 + 10: {  // F11: a fault at an address that holds nothing
      // volatile keeps the compiler from working out the address beforehand or dropping the write.
      volatile std::uintptr_t address = 16;
      *reinterpret_cast<volatile int*>(address) = 1;
      return;
    }
    case kKeyF12:  // an abort with its reason, as a failed assertion gives it
      std::fputs("terminal_driver: F12 asks for an abort\n", stderr);
      std::abort();
    case kKeyF1 + 7: throw std::runtime_error("F8 asks for an uncaught exception");
    case kKeyF1 + 8: ShowLongHelp(); return;  // F9
    default: return;
  }
  DrawEditRow();
}

std::intptr_t Procedure(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                        std::intptr_t lParam) {
  const bool button = kind >= MessageKind::LButtonDown && kind <= MessageKind::RButtonDoubleClick;
  // Logged before the message is handled, so the key that crashes the program is already in the
  // log.
  Log("%lu %lu", static_cast<unsigned long>(kind),
      static_cast<unsigned long>(button ? static_cast<std::uintptr_t>(lParam) : wParam));
  switch (kind) {
    case MessageKind::Create: return 0;
    case MessageKind::GetMinMaxInfo:
      reinterpret_cast<MinMaxInfo*>(lParam)->maxTrackSize = kGrid;
      return 0;
    case MessageKind::Size:
      // The size of a minimized window is ignored, which keeps the client size and origin for its
      // return.
      if (static_cast<SizeKind>(wParam) == SizeKind::Minimized) return 0;
      // Width in the low word, height in the high one: 0x00180050 is 80 × 24. FitView has to come
      // before the redraw because it may move the origin that Paint subtracts.
      state.client = {LowWord(static_cast<std::uintptr_t>(lParam)),
                      HighWord(static_cast<std::uintptr_t>(lParam))};
      FitView();
      P().Painting().Redraw(window);
      return 0;
    case MessageKind::VScroll:
    case MessageKind::HScroll:
      ScrollView(kind == MessageKind::VScroll ? ScrollBar::Vertical : ScrollBar::Horizontal,
                 static_cast<ScrollRequest>(LowWord(wParam)));
      return 0;
    case MessageKind::Paint: Paint(); return 0;
    case MessageKind::SetFocus:
      // The caret exists only while the window has the focus: KillFocus destroys it.
      P().Caret().Create(window, {2, 1});
      PlaceCaret();
      P().Caret().Show(window);
      return 0;
    case MessageKind::KillFocus: P().Caret().Destroy(); return 0;
    case MessageKind::KeyDown: OnKeyDown(static_cast<std::uint16_t>(wParam)); return 0;
    case MessageKind::KeyUp:
      if (wParam == kKeyShift) state.shift = false;
      return 0;
    case MessageKind::Character: OnCharacter(static_cast<std::uint8_t>(wParam)); return 0;
    case MessageKind::SysCommand:
      if (wParam == kCopyText) {
        CopyLine();
        return 0;
      }
      break;
    case MessageKind::Destroy: P().Messages().PostQuit(0); return 0;
    default: break;
  }
  return P().Messages().DefaultProcedure(window, kind, wParam, lParam);
}

// Appends to the system menu's items. The text entry carries the number that Procedure compares
// with the wParam of SysCommand; the picture entry gets a flag that is true when the clipboard
// takes no pictures.
void AddCopyMenu(WindowHandle window) {
  Menu& menu = P().Frame().SystemMenu(window);
  menu.items.push_back({100, "", true, false, {}});
  menu.items.push_back({102,
                        "\x83\x52\x83\x73\x81\x5b(&Y)",  // コピー(&Y)
                        false,
                        false,
                        {{kCopyText, "\x83\x65\x83\x4c\x83\x58\x83\x67(&T)", false, false, {}},
                         {kCopyPicture,
                          "\x83\x65\x83\x4c\x83\x58\x83\x67/\x83\x4f\x83\x89\x83\x74\x83\x42\x83"
                          "\x62\x83\x4e(&M)",
                          false,
                          !P().Clipboard().TakesPictures(),
                          {}}}});
}

}  // namespace

int main(int argc, char** argv) {
  // Without the variable, or if the file can't be opened, state.log stays null and Log does
  // nothing.
  if (const char* path = std::getenv("TAVORIX4_DRIVER_LOG")) state.log = std::fopen(path, "w");
  Log("pid %lu", static_cast<unsigned long>(getpid()));
  auto backend = CreateTerminalBackend();
  if (!backend) {
    std::fputs("terminal_driver: no terminal\n", stderr);
    return 2;
  }
  InstallPlatform(std::make_unique<Platform>(std::move(backend)));
  if (argc > 1 && std::string_view(argv[1]) == "--alert-first") {
    P().Dialogs().MessageBox(
        {0, "Driver.EXE", "\x8c\x78\x8d\x90", MessageIcon::Stop, MessageButtons::Ok});
    Log("AlertClosed %lu", 0);
  }
  P().Windows().RegisterClass({"DRIVER", kClassDoubleClicks, Procedure, kBlack});
  const std::uint32_t style = kStyleOverlappedWindow | kStyleVScroll | kStyleHScroll;
  state.window = P().Windows().Create("DRIVER", {"Driver", style, nullptr});
  AddCopyMenu(state.window);
  // The grid is the size wanted for the client area; AdjustWindowRect turns it into the outer size
  // for this style.
  P().Windows().Move(
      state.window, P().Windows().AdjustWindowRect({0, 0, kGrid.width, kGrid.height}, style), true);
  P().Windows().Show(state.window, ShowState::Normal);
  P().Painting().Update(state.window);
  if (argc > 2 && std::string_view(argv[1]) == "--raise") {
    P().GetBackend().Events().PollEvents();  // the window is on the screen
    raise(std::atoi(argv[2]));
  }
  Message message;
  while (P().Messages().Get(message)) P().Messages().Dispatch(message);
  // The platform goes first, so the exit line is logged only once it has been removed.
  RemovePlatform();
  Log("exit %lu", 0);
  return 0;
}
