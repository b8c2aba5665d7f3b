#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/ByteSearch.h"
#include "platform/TransparentText.h"

namespace tavorix::platform {

namespace {

// Whether no pixel of the area (inside the image) shows anything but its fill.
bool ShowsNothing(const PixelImage& image, Rect area) {
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) {
      if (!image.At(x, y).ShowsNothing()) return false;
    }
  }
  return true;
}

// Whether any of the `size` bytes is `a` or `b`.
bool HoldsEither(const std::uint8_t* bytes, std::size_t size, std::uint8_t a, std::uint8_t b) {
  return FindEitherByte(bytes, size, a, b) != size;
}

// Draws a run of text into row y of an image whose cells are single pixels, the bytes straight
// along the row; false, the run partly drawn, where its bytes hold what only DrawTextInto judges.
bool DrawPixelRun(PixelImage& image, std::int32_t y, const std::uint8_t* bytes,
                  const TextRun& run) {
  Pixel* pixels = &image.At(0, y);
  const std::int32_t left = std::max(run.x, 0);
  const std::int32_t right = std::min(run.x + run.count, image.Width());
  const std::uint8_t* from = bytes - run.x;
  const Rgb glyph = run.glyph;
  if (run.opaque) {
    const Rgb fill = run.fill;
    for (std::int32_t x = left; x < right; ++x) pixels[x] = {from[x], glyph, fill};
    return true;
  }
  for (std::int32_t x = left; x < right; ++x) {
    // A blank, or a byte that may begin a full-width one, is for the rule of transparent text to
    // judge: DrawTextInto draws the run again whole, the same bytes where they were drawn here.
    const std::uint8_t byte = from[x];
    if (byte == kBlankCode || byte == kFullWidthBlankCode >> 8) return false;
    pixels[x].byte = byte;
    pixels[x].glyph = glyph;
  }
  return true;
}

}  // namespace

HeadlessBackend::HeadlessBackend(std::unique_ptr<EventSource> source) : source_(std::move(source)) {
  if (!source_) source_ = std::make_unique<ScriptedEvents>();
  script_ = dynamic_cast<ScriptedEvents*>(source_.get());
}

// --- Events ------------------------------------------------------------------------------------

void HeadlessBackend::Inject(const NativeEvent& event) {
  Deliver(event);
}

WindowHandle HeadlessBackend::MainWindow() const {
  return windows_.empty() ? 0 : windows_.begin()->first;
}

void HeadlessBackend::PollEvents() {
  while (auto event = source_->Poll()) {
    if (Deliver(*event)) return;
  }
}

bool HeadlessBackend::WaitEvents(const Deadline& deadline) {
  while (auto event = source_->Wait(deadline)) {
    if (Deliver(*event)) return true;
  }
  if (!deadline.IsNever() || !source_->Exhausted() || userLeft_) return false;
  // Nothing more will be typed: the user leaves by closing the main window, once.
  const WindowHandle main = MainWindow();
  if (main == 0) return false;
  userLeft_ = true;
  platform_->Native().Close(main);
  return true;
}

bool HeadlessBackend::Deliver(const NativeEvent& event) {
  const WindowHandle window = event.window != 0 ? event.window : MainWindow();
  // Typing first, without the frame of the whole table; each of the two finds the window once.
  if (event.kind == NativeEvent::Kind::Character) {
    return platform_->Native().Character(window, static_cast<std::uint8_t>(event.code));
  }
  if (event.kind == NativeEvent::Kind::Key) {
    return platform_->Native().Key(window, static_cast<std::uint16_t>(event.code), event.down,
                                   event.system);
  }
  if (!platform_->Windows().IsWindow(window)) return false;
  DeliverOther(window, event);
  return true;
}

void HeadlessBackend::DeliverOther(WindowHandle window, const NativeEvent& event) {
  switch (event.kind) {
    case NativeEvent::Kind::Character:
    case NativeEvent::Kind::Key: break;
    case NativeEvent::Kind::Resize:
      ResizeTo(window, {event.point.x, event.point.y}, static_cast<SizeKind>(event.code));
      break;
    case NativeEvent::Kind::Focus: platform_->Native().Focus(window, event.down); break;
    case NativeEvent::Kind::Activate: platform_->Native().Activate(window, event.down); break;
    case NativeEvent::Kind::Close: platform_->Native().Close(window); break;
    case NativeEvent::Kind::Scroll:
      platform_->Native().Scroll(window, event.bar, static_cast<ScrollRequest>(event.code),
                                 event.point.x);
      break;
    case NativeEvent::Kind::Mouse:
      platform_->Native().Mouse(window, static_cast<MessageKind>(event.code), event.point);
      break;
    case NativeEvent::Kind::SysCommand: platform_->Native().SysCommand(window, event.code); break;
    case NativeEvent::Kind::Help: platform_->Native().Help(window); break;
  }
}

// --- Windows -----------------------------------------------------------------------------------

void HeadlessBackend::WindowCreated(WindowHandle window, const CreateParams& params) {
  const Rect client = platform_->Windows().GetClientRect(window);
  ForgetImages();
  Window& record = windows_[window];
  record.title = params.title;
  record.pixels = PixelImage({client.Width(), client.Height()});
  record.restored = {client.Width(), client.Height()};
}

void HeadlessBackend::WindowDestroyed(WindowHandle window) {
  ForgetImages();
  windows_.erase(window);
}

void HeadlessBackend::TitleChanged(WindowHandle window, std::string_view title) {
  if (auto found = windows_.find(window); found != windows_.end()) found->second.title = title;
}

Rect HeadlessBackend::AdjustWindowRect(Rect client, std::uint32_t /*style*/) const {
  return client;
}

void HeadlessBackend::ResizeTo(WindowHandle window, Size client, SizeKind kind) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return;
  if (kind == SizeKind::Restored) found->second.restored = client;
  found->second.kind = kind;
  platform_->Native().Resize(window, client, kind);
  // The window procedure may have limited the size, or closed the window.
  found = windows_.find(window);
  if (found == windows_.end()) return;
  const Rect granted = platform_->Windows().GetClientRect(window);
  found->second.pixels.Resize({granted.Width(), granted.Height()});
  if (kind == SizeKind::Restored) found->second.restored = found->second.pixels.GetSize();
}

void HeadlessBackend::MoveWindow(WindowHandle window, Rect windowRect) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return;
  const Size client{windowRect.Width(), windowRect.Height()};
  if (found->second.kind == SizeKind::Restored) {
    ResizeTo(window, client, SizeKind::Restored);
  } else {
    found->second.restored = client;
  }
}

void HeadlessBackend::ShowWindow(WindowHandle window, ShowState state) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return;
  Window& record = found->second;
  record.shown = state != ShowState::Hide;
  switch (state) {
    case ShowState::Hide: break;
    case ShowState::Minimized:
      if (record.kind != SizeKind::Minimized) {
        ResizeTo(window, record.pixels.GetSize(), SizeKind::Minimized);
      }
      break;
    case ShowState::Maximized:
      if (record.kind != SizeKind::Maximized) ResizeTo(window, kScreenSize, SizeKind::Maximized);
      break;
    case ShowState::Normal:
    case ShowState::Default:
      if (record.kind != SizeKind::Restored) {
        ResizeTo(window, record.restored, SizeKind::Restored);
      }
      break;
  }
}

void HeadlessBackend::ScrollBarChanged(WindowHandle window, ScrollBar bar,
                                       const ScrollBarState& state) {
  if (auto found = windows_.find(window); found != windows_.end()) {
    found->second.bars[static_cast<int>(bar)] = state;
  }
}

// --- What the display shows --------------------------------------------------------------------

const PixelImage* HeadlessBackend::Pixels(Canvas canvas) const {
  if (canvas.kind == Canvas::Kind::Window) return WindowPixels(canvas.id);
  const auto found = surfaces_.find(canvas.id);
  return found == surfaces_.end() ? nullptr : &found->second;
}

const PixelImage* HeadlessBackend::WindowPixels(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second.pixels;
}

PixelImage* HeadlessBackend::LookUpImage(Canvas canvas) {
  // Drawing goes to a window and its surface by turns: the last image of each kind is kept.
  LastImage& last = lastImages_[canvas.kind == Canvas::Kind::Window ? 0 : 1];
  last = {canvas.id, const_cast<PixelImage*>(Pixels(canvas))};
  return last.image;
}

std::string HeadlessBackend::WindowTitle(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? std::string() : found->second.title;
}

bool HeadlessBackend::WindowShown(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found != windows_.end() && found->second.shown;
}

ScrollBarState HeadlessBackend::ScrollBarOf(WindowHandle window, ScrollBar bar) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? ScrollBarState{} : found->second.bars[static_cast<int>(bar)];
}

// --- Drawing -----------------------------------------------------------------------------------

FontHandle HeadlessBackend::CreateFont(Size cell) {
  fonts_.push_back(cell);
  return static_cast<FontHandle>(kSystemFont + fonts_.size());
}

Size HeadlessBackend::CellOf(FontHandle font) const {
  if (font > kSystemFont && font - kSystemFont <= fonts_.size()) {
    return fonts_[font - kSystemFont - 1];
  }
  return systemCell_;
}

Size HeadlessBackend::TextExtent(FontHandle font, std::string_view bytes) {
  const Size cell = CellOf(font);
  return {cell.width * static_cast<std::int32_t>(bytes.size()), cell.height};
}

std::int32_t HeadlessBackend::DrawText(Canvas canvas, FontHandle font, Point at,
                                       std::string_view bytes, Rgb glyph, Rgb fill, bool opaque) {
  ++counts_.drawText;
  PixelImage* image = Image(canvas);
  if (image == nullptr) return 0;
  return DrawTextInto(*image, CellOf(font), at, bytes, glyph, fill, opaque);
}

void HeadlessBackend::DrawTextRow(const TextRowDrawing& row) {
  // Counted as the calls the row stands for, so the counts say how much was drawn either way.
  counts_.drawText += static_cast<int>(row.runs.size());
  PixelImage* image = Image(row.canvas);
  const std::int32_t y = row.y;
  const Size cell = CellOf(row.font);
  // A byte to a pixel, the usual font, on a row of the image.
  const bool pixelRow =
      image != nullptr && cell.width == 1 && cell.height == 1 && y >= 0 && y < image->Height();
  if (const Underlay* underlay = row.underlay) {
    const Rect& area = underlay->area;
    const PixelImage* from =
        underlay->surface != 0 ? Image({Canvas::Kind::Surface, underlay->surface}) : nullptr;
    const Point source = underlay->sourceOrigin;
    if (pixelRow && from != nullptr && area.top == y && area.bottom == y + 1 && area.left >= 0 &&
        area.left < area.right && area.right <= image->Width() && source.x >= 0 &&
        source.x + area.Width() <= from->Width() && source.y >= 0 && source.y < from->Height()) {
      // The row's own pixels back from the surface, the usual restore of a row of text.
      ++counts_.copyPixels;
      const Pixel* restored = &from->At(source.x, source.y);
      Pixel* pixels = &image->At(area.left, y);
      const std::int32_t width = area.Width();
      if (row.runs.size() == 1 && !row.runs[0].opaque && row.runs[0].x == area.left &&
          row.runs[0].count == width) {
        // One transparent run over the restored cells: the row's pixels come back in one copy,
        // then each takes its byte and glyph colour, the two stored at once, and keeps the fill
        // restored beneath. A blank, or a byte that may begin a full-width one, leaves the rest
        // restored for DrawTextInto to judge.
        std::copy_n(restored, width, pixels);
        const TextRun& run = row.runs[0];
        const std::uint8_t* bytes =
            reinterpret_cast<const std::uint8_t*>(row.bytes.data()) + run.first;
        static_assert(offsetof(Pixel, byte) == 0 && offsetof(Pixel, glyph) == 1 &&
                      sizeof(Rgb) == 3 && offsetof(Pixel, fill) == 4);
        std::uint8_t byteAndGlyph[4] = {0, run.glyph.r, run.glyph.g, run.glyph.b};
        for (std::int32_t i = 0; i < width; ++i) {
          const std::uint8_t byte = bytes[i];
          if (byte == kBlankCode || byte == kFullWidthBlankCode >> 8) {
            DrawTextInto(*image, cell, {run.x, y}, row.bytes.substr(run.first, run.count),
                         run.glyph, run.fill, run.opaque);
            return;
          }
          byteAndGlyph[0] = byte;
          std::memcpy(reinterpret_cast<std::uint8_t*>(pixels + i), byteAndGlyph, 4);
        }
        return;
      }
      std::copy_n(restored, width, pixels);
    } else {
      Restore(image, *underlay);
    }
  }
  if (image == nullptr) return;
  const auto* text = reinterpret_cast<const std::uint8_t*>(row.bytes.data());
  for (const TextRun& run : row.runs) {
    if (pixelRow && DrawPixelRun(*image, y, text + run.first, run)) continue;
    DrawTextInto(*image, cell, {run.x, y}, row.bytes.substr(run.first, run.count), run.glyph,
                 run.fill, run.opaque);
  }
}

void HeadlessBackend::Restore(PixelImage* image, const Underlay& underlay) {
  if (underlay.surface == 0) {
    ++counts_.fillRect;
    if (image != nullptr) image->Fill(underlay.area, {kBlankCode, underlay.color, underlay.color});
    return;
  }
  ++counts_.copyPixels;
  const PixelImage* from = Image({Canvas::Kind::Surface, underlay.surface});
  if (image != nullptr && from != nullptr) {
    image->CopyFrom(underlay.area, *from, underlay.sourceOrigin);
  }
}

std::int32_t HeadlessBackend::DrawTextInto(PixelImage& picture, Size cell, Point at,
                                           std::string_view bytes, Rgb glyph, Rgb fill,
                                           bool opaque) {
  PixelImage* image = &picture;
  const std::int32_t width = cell.width * static_cast<std::int32_t>(bytes.size());
  // The pixels the text covers: each byte is drawn over its cell of them.
  const Rect drawn = image->Clip({at.x, at.y, at.x + width, at.y + cell.height});
  if (drawn.IsEmpty()) return width;
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // Bytes `from` to `to` − 1, each over its own cell: one sweep along each row of pixels.
  const auto draw = [&](std::size_t from, std::size_t to) {
    const std::int32_t start = at.x + static_cast<std::int32_t>(from) * cell.width;
    const std::int32_t left = std::max(start, drawn.left);
    const std::int32_t right =
        std::min(at.x + static_cast<std::int32_t>(to) * cell.width, drawn.right);
    if (left >= right) return;
    // The byte of the first column drawn, and how far into its cell that column lies.
    std::size_t first = from;
    std::int32_t into = 0;
    if (const std::int32_t skipped = left - start; skipped > 0) {
      first += static_cast<std::size_t>(skipped / cell.width);
      into = skipped % cell.width;
    }
    for (std::int32_t y = drawn.top; y < drawn.bottom; ++y) {
      Pixel* row = &image->At(0, y);
      std::size_t i = first;
      std::int32_t k = into;
      for (std::int32_t column = left; column < right; ++column) {
        row[column].byte = text[i];
        row[column].glyph = glyph;
        if (opaque) row[column].fill = fill;
        if (++k == cell.width) {
          k = 0;
          ++i;
        }
      }
    }
  };
  // A character that leaves its cells as they are begins with a blank or the first byte of a
  // full-width blank; text without either byte is drawn whole.
  const auto mayHoldBlanks = [&] {
    return HoldsEither(text, bytes.size(), kBlankCode, kFullWidthBlankCode >> 8);
  };
  if (opaque || !mayHoldBlanks()) {
    if (cell.width != 1 || cell.height != 1) {
      draw(0, bytes.size());
      return width;
    }
    // A byte to a pixel, the usual font: the bytes go straight along the row.
    Pixel* row = &image->At(0, drawn.top);
    for (std::int32_t x = drawn.left; x < drawn.right; ++x) {
      Pixel& pixel = row[x];
      pixel.byte = text[x - at.x];
      pixel.glyph = glyph;
      if (opaque) pixel.fill = fill;
    }
    return width;
  }
  // The byte after the last one whose cell reaches into the picture.
  const std::size_t last =
      drawn.right == at.x + width
          ? bytes.size()
          : static_cast<std::size_t>((drawn.right - at.x + cell.width - 1) / cell.width);
  // Drawn without the background, a blank character leaves its cells as they are: the text is
  // drawn in the stretches of characters between such blanks, each character's cells judged as
  // they were before it.
  std::size_t stretch = 0;  // where the stretch being gathered begins
  for (std::size_t i = 0; i < last;) {
    const std::size_t length = CharacterLength(bytes, i);
    const auto cells = [&] {
      const std::int32_t x = at.x + static_cast<std::int32_t>(i) * cell.width;
      return Rect{std::max(x, drawn.left), drawn.top,
                  std::min(x + static_cast<std::int32_t>(length) * cell.width, drawn.right),
                  drawn.bottom};
    };
    const auto blankBeneath = [&] { return ShowsNothing(*image, cells()); };
    if (!TransparentCharacterChangesCells(CharacterCode(bytes.substr(i, length)), blankBeneath)) {
      draw(stretch, i);
      stretch = i + length;
    }
    i += length;
  }
  draw(stretch, last);
  return width;
}

void HeadlessBackend::FillRect(Canvas canvas, Rect area, Rgb color) {
  ++counts_.fillRect;
  if (PixelImage* image = Image(canvas)) image->Fill(area, {kBlankCode, color, color});
}

bool HeadlessBackend::CreateSurface(SurfaceHandle surface, Size size) {
  if (surfacesFail_) return false;
  ForgetImages();
  surfaces_[surface] = PixelImage(size);
  return true;
}

void HeadlessBackend::DestroySurface(SurfaceHandle surface) {
  ForgetImages();
  surfaces_.erase(surface);
}

void HeadlessBackend::CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) {
  ++counts_.copyPixels;
  PixelImage* target = Image(destination);
  const PixelImage* from = Image(source);
  if (target != nullptr && from != nullptr) target->CopyFrom(area, *from, sourceOrigin);
}

void HeadlessBackend::ScrollPixels(WindowHandle window, Rect area, std::int32_t dx,
                                   std::int32_t dy) {
  ++counts_.scrollPixels;
  if (PixelImage* image = Image({Canvas::Kind::Window, window})) image->Move(area, dx, dy);
}

// --- Services ----------------------------------------------------------------------------------

bool HeadlessBackend::AllocationAllowed(std::size_t /*bytes*/) {
  return !allocationsFail_;
}

bool HeadlessBackend::OpenClipboard(WindowHandle /*owner*/) {
  return !clipboardOpenFails_;
}

void HeadlessBackend::EmptyClipboard() {
  clipboardText_.reset();
  clipboardPicture_.reset();
}

void HeadlessBackend::SetClipboardPicture(SurfaceHandle picture) {
  const auto found = surfaces_.find(picture);
  if (found == surfaces_.end()) return;
  clipboardPicture_ = std::move(found->second);
  ForgetImages();
  surfaces_.erase(found);
}

void HeadlessBackend::AnswerMessageBoxes(std::initializer_list<MessageBoxResult> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

MessageBoxResult HeadlessBackend::MessageBox(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  if (answers_.empty()) return MessageBoxResult::Ok;
  const MessageBoxResult answer = answers_.front();
  answers_.pop_front();
  return answer;
}

bool HeadlessBackend::ShowHelpTopic(WindowHandle /*owner*/, const HelpTopic& topic) {
  if (!helpAvailable_) return false;
  helpTopics_.push_back(topic);
  return true;
}

void HeadlessBackend::CloseHelp(WindowHandle /*owner*/, const std::string& file) {
  closedHelpFiles_.push_back(file);
}

void HeadlessBackend::PlaceConversionWindow(WindowHandle /*window*/, Point position) {
  conversionPlacements_.push_back(position);
}

}  // namespace tavorix::platform
