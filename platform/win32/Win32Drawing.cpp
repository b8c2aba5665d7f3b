// Drawing with GDI: the Japanese fixed font, text drawn a character at its cell, fills, pictures
// in memory and copies between them. What is drawn into a window goes into its kept picture and
// is shown in the window at once.
#include "platform/win32/NativeRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "platform/Cp932.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Backend.h"

namespace tavorix::platform::win32 {

namespace {

// The cell of the grid at the screen's standard resolution: 8 × 16 pixels, a full-width
// character two cells wide.
constexpr int kCellHeight = 16;
constexpr int kStandardDpi = 96;
// The Japanese fixed faces asked for in turn, until one fits the grid: the system's own under its
// English and its Japanese name, then those that other systems have in its place. Where none is
// installed the font mapper substitutes some font for each name, and which one depends on the
// fonts there are: without the Japanese locale it may be a proportional font whose half-width
// characters are as wide as the full-width ones, which would stretch the grid by half.
constexpr const wchar_t* kJapaneseFixedFaces[] = {
    L"MS Gothic",   L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF",
    L"IPAGothic",   L"VL Gothic",
    L"TakaoGothic", L"Noto Sans Mono CJK JP",
};

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kStandardDpi;
}

// A font as the grid would use it: its cell, and whether the grid can hold its characters.
struct MeasuredFont {
  Size cell;
  bool fitsGrid = false;
};

// The cell is the advance of a half-width character. The font fits the grid when it has the
// Japanese characters, every half-width character (a narrow one and a wide one) takes one cell and
// a full-width one two, give or take the pixel that an odd height leaves to rounding.
MeasuredFont Measure(HFONT font) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SIZE dot{};
  SIZE letter{};
  SIZE kana{};
  GetTextExtentPoint32W(screen, L".", 1, &dot);
  GetTextExtentPoint32W(screen, L"W", 1, &letter);
  GetTextExtentPoint32W(screen, L"\u3042", 1, &kana);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  MeasuredFont measured;
  measured.cell = {std::max<LONG>(dot.cx, 1), std::max<LONG>(metrics.tmHeight, 1)};
  measured.fitsGrid = metrics.tmCharSet == SHIFTJIS_CHARSET && dot.cx > 0 && letter.cx == dot.cx &&
                      std::abs(kana.cx - 2 * dot.cx) <= 1;
  return measured;
}

// The Japanese fixed font at the cell's height: the first of the faces that fits the grid, else
// what the font mapper gives for the first face. Asking for the Japanese characters
// (SHIFTJIS_CHARSET) keeps the mapper from taking a font without them.
NativeFont MakeSystemFont() {
  LOGFONTW description{};
  description.lfHeight = MulDiv(kCellHeight, ScreenDpi(), kStandardDpi);
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = SHIFTJIS_CHARSET;
  description.lfOutPrecision = OUT_TT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  description.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  NativeFont mapped;
  for (const wchar_t* face : kJapaneseFixedFaces) {
    NativeFont font;
    font.description = description;
    std::wcsncpy(font.description.lfFaceName, face, LF_FACESIZE - 1);
    font.font = CreateFontIndirectW(&font.description);
    if (font.font == nullptr) continue;
    const MeasuredFont measured = Measure(font.font);
    font.cell = measured.cell;
    if (measured.fitsGrid) {
      if (mapped.font != nullptr) DeleteObject(mapped.font);
      return font;
    }
    if (mapped.font == nullptr) {
      mapped = font;
    } else {
      DeleteObject(font.font);
    }
  }
  if (mapped.font == nullptr) {
    mapped.description = description;
    std::wcsncpy(mapped.description.lfFaceName, kJapaneseFixedFaces[0], LF_FACESIZE - 1);
    mapped.font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    mapped.cell = Measure(mapped.font).cell;
  }
  return mapped;
}

}  // namespace

bool MemoryPicture::Make(Size pictureSize) {
  const HDC screen = GetDC(nullptr);
  dc = CreateCompatibleDC(screen);
  bitmap = dc != nullptr ? CreateCompatibleBitmap(screen, pictureSize.width, pictureSize.height)
                         : nullptr;
  ReleaseDC(nullptr, screen);
  if (bitmap == nullptr) {
    Release();
    return false;
  }
  previous = SelectObject(dc, bitmap);
  size = pictureSize;
  return true;
}

void MemoryPicture::Release() {
  if (dc != nullptr && previous != nullptr) SelectObject(dc, previous);
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (dc != nullptr) DeleteDC(dc);
  *this = {};
}

HBITMAP MemoryPicture::TakeBitmap() {
  const HBITMAP taken = bitmap;
  if (dc != nullptr && previous != nullptr) SelectObject(dc, previous);
  bitmap = nullptr;
  Release();
  return taken;
}

NativeFont* Win32Backend::FontOf(FontHandle /*font*/) const {
  return systemFont_.get();
}

FontHandle Win32Backend::SystemFixedFont() {
  if (!systemFont_) systemFont_ = std::make_unique<NativeFont>(MakeSystemFont());
  return 1;
}

Size Win32Backend::TextExtent(FontHandle font, std::string_view bytes) {
  SystemFixedFont();
  const Size cell = FontOf(font)->cell;
  return {cell.width * static_cast<std::int32_t>(bytes.size()), cell.height};
}

void* Win32Backend::CanvasDc(Canvas canvas, NativeWindow** window) const {
  if (canvas.kind == Canvas::Kind::Window) {
    NativeWindow* record = Find(canvas.id);
    if (window != nullptr) *window = record;
    return record != nullptr ? record->picture.dc : nullptr;
  }
  if (window != nullptr) *window = nullptr;
  const auto found = surfaces_.find(canvas.id);
  return found == surfaces_.end() ? nullptr : found->second->picture.dc;
}

void Win32Backend::Present(NativeWindow& window, Rect area) {
  if (window.hwnd == nullptr || area.IsEmpty()) return;
  window.drawn = true;
  if (!IsWindowVisible(window.hwnd) || IsIconic(window.hwnd)) return;
  // The caret is drawn over the window's pixels: it goes while they change.
  const bool caretOver = caretShown_ && caretWindow_ == window.handle;
  if (caretOver) HideCaret(window.hwnd);
  const HDC dc = GetDC(window.hwnd);
  BitBlt(dc, area.left, area.top, area.Width(), area.Height(), window.picture.dc, area.left,
         area.top, SRCCOPY);
  ReleaseDC(window.hwnd, dc);
  if (caretOver) ShowCaret(window.hwnd);
  ReportFirstPaint();
}

std::int32_t Win32Backend::DrawText(Canvas canvas, FontHandle font, Point at,
                                    std::string_view bytes, Rgb glyph, Rgb fill, bool opaque) {
  SystemFixedFont();
  const NativeFont& native = *FontOf(font);
  const Size cell = native.cell;
  const auto width = static_cast<std::int32_t>(bytes.size()) * cell.width;
  NativeWindow* window = nullptr;
  const auto dc = static_cast<HDC>(CanvasDc(canvas, &window));
  if (dc == nullptr) return width;
  const Rect run{at.x, at.y, at.x + width, at.y + cell.height};
  if (opaque) FillRect(canvas, run, fill);
  const HGDIOBJ previous = SelectObject(dc, native.font);
  SetTextColor(dc, ToColorRef(glyph));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  // Each character at its own cell, clipped to it, so the grid holds whatever the font's
  // advances are (a fallback font's may differ).
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = CharacterLength(bytes, i);
    const std::wstring wide = Cp932ToWide(bytes.substr(i, length));
    const int left = at.x + static_cast<int>(i) * cell.width;
    const RECT cells{left, at.y, left + static_cast<int>(length) * cell.width, at.y + cell.height};
    if (!wide.empty() && wide != L" " && wide != L"\u3000") {
      ExtTextOutW(dc, left, at.y, ETO_CLIPPED, &cells, wide.data(), static_cast<UINT>(wide.size()),
                  nullptr);
    }
    i += length;
  }
  SelectObject(dc, previous);
  if (window != nullptr) Present(*window, run);
  return width;
}

void Win32Backend::FillRect(Canvas canvas, Rect area, Rgb color) {
  NativeWindow* window = nullptr;
  const auto dc = static_cast<HDC>(CanvasDc(canvas, &window));
  if (dc == nullptr || area.IsEmpty()) return;
  const HBRUSH brush = CreateSolidBrush(ToColorRef(color));
  const RECT rect = ToRect(area);
  ::FillRect(dc, &rect, brush);
  DeleteObject(brush);
  if (window != nullptr) Present(*window, area);
}

bool Win32Backend::CreateSurface(SurfaceHandle surface, Size size) {
  auto record = std::make_unique<NativeSurface>();
  if (!record->picture.Make(size)) return false;
  const RECT all{0, 0, size.width, size.height};
  ::FillRect(record->picture.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  surfaces_[surface] = std::move(record);
  return true;
}

void Win32Backend::DestroySurface(SurfaceHandle surface) {
  const auto found = surfaces_.find(surface);
  if (found == surfaces_.end()) return;
  found->second->picture.Release();
  surfaces_.erase(found);
}

void Win32Backend::CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) {
  NativeWindow* window = nullptr;
  const auto to = static_cast<HDC>(CanvasDc(destination, &window));
  const auto from = static_cast<HDC>(CanvasDc(source, nullptr));
  if (to == nullptr || from == nullptr || area.IsEmpty()) return;
  BitBlt(to, area.left, area.top, area.Width(), area.Height(), from, sourceOrigin.x, sourceOrigin.y,
         SRCCOPY);
  if (window != nullptr) Present(*window, area);
}

void Win32Backend::ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) {
  NativeWindow* record = Find(window);
  if (record == nullptr || record->picture.dc == nullptr || area.IsEmpty()) return;
  const RECT rect = ToRect(area);
  ScrollDC(record->picture.dc, dx, dy, &rect, &rect, nullptr, nullptr);
  Present(*record, area);
}

Rgb Win32Backend::NearestColor(Rgb color) const {
  const HDC screen = GetDC(nullptr);
  const COLORREF nearest = GetNearestColor(screen, ToColorRef(color));
  ReleaseDC(nullptr, screen);
  if (nearest == CLR_INVALID) return color;
  return {GetRValue(nearest), GetGValue(nearest), GetBValue(nearest)};
}

}  // namespace tavorix::platform::win32
