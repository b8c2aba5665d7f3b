/*
 * Gives the rows of the main window's text grid to the transcript that was set. Rows arrive by two
 * roads: the scrolledOff callback passes on one row at a time, and TranscribeLastGrid passes on
 * what is still on the grid. Both trim their rows through RowOfCells.
 */
#include "runtime/ScreenTranscript.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/MainWindow.h"

namespace tavorix {

namespace {

ScreenTranscript*& Transcript() {
  static ScreenTranscript* transcript = nullptr;
  return transcript;
}

// The row's text: zero bytes as blanks, trailing blanks removed.
std::string_view RowOfCells(std::string_view cells, std::string& buffer) {
  std::size_t end = cells.size();
  while (end > 0 && (cells[end - 1] == ' ' || cells[end - 1] == '\0')) --end;
  cells = cells.substr(0, end);
  // Without an inner zero byte the result still points into the cells; otherwise it points into
  // `buffer` and lasts until that changes.
  if (cells.find('\0') == std::string_view::npos) return cells;
  buffer.assign(cells);
  std::replace(buffer.begin(), buffer.end(), '\0', ' ');
  return buffer;
}

std::string_view GridCells(const TextScreen& screen, std::int32_t row) {
  const TextRow& cells = screen.buffer->Row(row);
  return {reinterpret_cast<const char*>(cells.bytes.data()),
          static_cast<std::size_t>(screen.state.columns)};
}

}  // namespace

void SetScreenTranscript(ScreenTranscript* transcript) {
  Transcript() = transcript;
}

void ConnectScreenTranscript(ScreenCallbacks& callbacks) {
  // The transcript must be set before this call, or the callback stays unconnected.
  if (Transcript() == nullptr) return;
  callbacks.scrolledOff = [](const TextScreen& screen, std::string_view cells) {
    // Looked up again for each row, as the transcript may be cleared after connecting.
    if (Transcript() == nullptr || screen.window != MainWindow()) return;
    std::string buffer;
    Transcript()->Row(RowOfCells(cells, buffer));
  };
}

void TranscribeLastGrid(const TextScreen& screen) {
  if (Transcript() == nullptr || screen.window != MainWindow() || !screen.buffer) return;
  std::string buffer;
  // Only blank rows at the bottom are dropped: with text in rows 0 and 2 alone, three rows are
  // given, the middle one empty.
  std::int32_t rows = screen.state.rows;
  while (rows > 0 && RowOfCells(GridCells(screen, rows - 1), buffer).empty()) --rows;
  std::vector<std::string> grid;
  for (std::int32_t row = 0; row < rows; ++row) {
    grid.emplace_back(RowOfCells(GridCells(screen, row), buffer));
  }
  Transcript()->LastGrid(grid);
}

}  // namespace tavorix
