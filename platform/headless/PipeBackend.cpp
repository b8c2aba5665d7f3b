#include "platform/headless/PipeBackend.h"

#include "platform/LocaleText.h"
#include "platform/headless/StdinEvents.h"

namespace tavorix::platform {

namespace {

// A pixel never drawn shows nothing, like a blank.
std::string RowText(const PixelImage& image, std::int32_t y) {
  std::string row = image.RowBytes(y);
  for (char& byte : row) {
    if (byte == '\0') byte = ' ';
  }
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The box's text as lines of its own: carriage returns dropped, no empty lines before it.
std::string BoxText(const std::string& text) {
  std::string lines;
  for (const char byte : text) {
    if (byte != '\r') lines.push_back(byte);
  }
  lines.erase(0, lines.find_first_not_of('\n'));
  return lines;
}

}  // namespace

PipeBackend::PipeBackend(int input, std::FILE* errors)
    : HeadlessBackend(std::make_unique<StdinEvents>(input, [this] { Beep(); })), errors_(errors) {}

std::vector<std::string> PipeBackend::Rows(WindowHandle window, std::int32_t first,
                                           std::int32_t last) const {
  std::vector<std::string> rows;
  const PixelImage* image = WindowPixels(window);
  if (image == nullptr) return rows;
  for (std::int32_t y = first; y < last && y < image->GetSize().height; ++y) {
    rows.push_back(RowText(*image, y));
  }
  return rows;
}

void PipeBackend::ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) {
  if (window == MainWindow() && dy < 0 && area.top == 0) {
    for (std::string& row : Rows(window, 0, -dy)) scrolledOff_.push_back(std::move(row));
  }
  HeadlessBackend::ScrollPixels(window, area, dx, dy);
}

void PipeBackend::WindowDestroyed(WindowHandle window) {
  if (window == MainWindow() && !gridKept_) {
    const PixelImage* image = WindowPixels(window);
    lastGrid_ = Rows(window, 0, image != nullptr ? image->GetSize().height : 0);
    gridKept_ = true;
  }
  HeadlessBackend::WindowDestroyed(window);
}

MessageBoxResult PipeBackend::MessageBox(const MessageBoxRequest& request) {
  HeadlessBackend::MessageBox(request);
  const std::string text =
      Cp932ToLocale(request.title) + ": " + Cp932ToLocale(BoxText(request.text));
  std::fprintf(errors_, "%s\n", text.c_str());
  std::fflush(errors_);
  return MessageBoxResult::Ok;
}

std::vector<std::string_view> PipeBackend::TranscriptRows() const {
  std::size_t gridRows = lastGrid_.size();
  while (gridRows > 0 && lastGrid_[gridRows - 1].empty()) --gridRows;
  std::vector<std::string_view> rows(scrolledOff_.begin(), scrolledOff_.end());
  rows.insert(rows.end(), lastGrid_.begin(), lastGrid_.begin() + gridRows);
  return rows;
}

std::string PipeBackend::Transcript() const {
  std::string text;
  for (std::string_view row : TranscriptRows()) {
    text += row;
    text += '\n';
  }
  return text;
}

}  // namespace tavorix::platform
