/*
 * Puts the screen on the clipboard, as text built from trimmed rows or as a picture of the whole
 * grid. Both ways prepare their content before they open the clipboard, so a failure up to then
 * leaves what it held in place. The system commands show an alert when a copy fails; the copy
 * message only answers 0.
 */
#include <algorithm>

#include "base/SystemAlert.h"
#include "screen/CellDrawing.h"
#include "screen/ScreenModel.h"
#include "screen/ScreenRendering.h"

namespace tavorix {

namespace {

constexpr int kAlertNoMemory = 1;
constexpr int kAlertSystemFault = 2;
constexpr int kAlertNoClipboard = 3;
constexpr platform::Rgb kWhite{255, 255, 255};

// Keeps the copying apart from how a failure is told, as one caller shows an alert and the other
// returns a number.
enum class CopyOutcome { Done, NoMemory, NoClipboard };

CopyOutcome CopyText(platform::WindowHandle window) {
  platform::Platform& platform = platform::ThePlatform();
  const ScreenState* state = FindScreenState(window);
  const std::int32_t columns = state ? state->columns : kColumns;
  const std::int32_t rows = state ? state->rows : kRows;
  // The clipboard's memory: every row with its line end, and the terminating zero.
  std::optional<std::string> memory =
      platform.Clipboard().AllocateText(static_cast<std::size_t>((columns + 2) * rows + 2));
  if (!memory) return CopyOutcome::NoMemory;
  const std::string text = ScreenText(window);
  // The text fits the size asked for: 80 columns and 25 rows request 82 * 25 + 2 = 2052 bytes, and
  // even full rows with their line ends take 2050. The resize then cuts off what trimming left
  // unused.
  memory->replace(0, text.size(), text);
  memory->resize(text.size());
  if (!platform.Clipboard().Open(window)) return CopyOutcome::NoClipboard;
  // Emptied only once Open has succeeded, so a clipboard that cannot be opened keeps its content.
  platform.Clipboard().Empty();
  platform.Clipboard().SetText(std::move(*memory));
  platform.Clipboard().Close();
  return CopyOutcome::Done;
}

}  // namespace

std::string ScreenText(platform::WindowHandle window) {
  std::string text;
  const ScreenState* state = FindScreenState(window);
  if (state == nullptr) return text;
  for (std::int32_t row = 0; row < state->rows; ++row) {
    std::string bytes = RowText(window, row);
    // Zero bytes become blanks before the trimming, so they are dropped at a row's end and cannot
    // end the clipboard's text early.
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    const std::size_t last = bytes.find_last_not_of(' ');
    // A blank row adds nothing, not even a line end: a row "A", a blank row and a row "B" give two
    // lines. An entirely blank screen gives an empty text.
    if (last == std::string::npos) continue;
    text.append(bytes, 0, last + 1);
    text += "\r\n";
  }
  return text;
}

void CopyScreenText(platform::WindowHandle window) {
  switch (CopyText(window)) {
    case CopyOutcome::Done: break;
    case CopyOutcome::NoMemory: ShowSystemAlert(AlertTable::B, kAlertNoMemory); break;
    case CopyOutcome::NoClipboard: ShowSystemAlert(AlertTable::B, kAlertNoClipboard); break;
  }
}

void CopyScreenPicture(platform::WindowHandle window) {
  platform::Platform& platform = platform::ThePlatform();
  const TextScreen* screen = FindTextScreen(window);
  // A picture needs a surface to copy from, scaleMode 0 and a live window; this is checked before
  // a new surface is created, so there is nothing to release here.
  if (screen == nullptr || screen->surface == 0 || screen->state.scaleMode != 0 ||
      !platform.Windows().IsWindow(window)) {
    ShowSystemAlert(AlertTable::B, kAlertSystemFault);
    return;
  }
  const ScreenState& state = screen->state;
  const platform::SurfaceHandle picture =
      platform.Drawing().CreateSurface({state.gridWidth, state.gridHeight});
  if (picture == 0) {
    ShowSystemAlert(AlertTable::B, kAlertNoMemory);
    return;
  }
  // The whole grid from its first cell, whatever part of it the window shows.
  const platform::Canvas canvas{platform::Canvas::Kind::Surface, picture};
  const platform::Rect whole{0, 0, state.gridWidth, state.gridHeight};
  platform.Drawing().FillRect(canvas, whole, kWhite);
  platform.Drawing().CopyPixels(canvas, whole, {platform::Canvas::Kind::Surface, screen->surface},
                                {0, 0});
  for (std::int32_t row = 0; row < state.rows; ++row) {
    // The surface lies beneath the text, so the cells are drawn after the copy, which would
    // otherwise cover them.
    DrawCellRuns(*screen, canvas, {0, 0}, row, 0, state.columns);
  }
  if (!platform.Clipboard().Open(window)) {
    // Until the clipboard has taken the picture it belongs to this function, so it is destroyed on
    // this way out. After SetPicture it must stay alive for the clipboard.
    platform.Drawing().DestroySurface(picture);
    ShowSystemAlert(AlertTable::B, kAlertNoClipboard);
    return;
  }
  platform.Clipboard().Empty();
  platform.Clipboard().SetPicture(picture);
  platform.Clipboard().Close();
}

std::intptr_t HandleCopy(platform::WindowHandle window) {
  return CopyText(window) == CopyOutcome::Done ? 1 : 0;
}

std::intptr_t HandleSysCommand(platform::WindowHandle window, std::uintptr_t command,
                               std::intptr_t lParam) {
  switch (command) {
    case kCopyText: CopyScreenText(window); return 0;
    case kCopyPicture: CopyScreenPicture(window); return 0;
    // Commands such as moving or closing the window arrive here too, and would stop working if
    // they were not passed on.
    default:
      return platform::ThePlatform().Messages().DefaultProcedure(
          window, platform::MessageKind::SysCommand, command, lParam);
  }
}

}  // namespace tavorix
