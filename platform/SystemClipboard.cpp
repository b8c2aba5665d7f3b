/*
 * Guards the backend's clipboard with an open flag: emptying, setting text and closing reach it
 * only between a successful Open and Close.
 */
#include "platform/SystemClipboard.h"

#include <utility>

#include "platform/Backend.h"

namespace tavorix::platform {

std::optional<std::string> SystemClipboard::AllocateText(std::size_t bytes) {
  if (!backend_.AllocationAllowed(bytes)) return std::nullopt;
  return std::string(bytes, '\0');
}

bool SystemClipboard::Open(WindowHandle owner) {
  // A second Open fails without asking the backend, so opens do not nest.
  if (open_ || !backend_.OpenClipboard(owner)) return false;
  open_ = true;
  return true;
}

void SystemClipboard::Empty() {
  if (open_) backend_.EmptyClipboard();
}

void SystemClipboard::SetText(std::string bytes) {
  if (open_) backend_.SetClipboardText(std::move(bytes));
}

void SystemClipboard::SetPicture(SurfaceHandle picture) {
  if (drawing_.SurfaceSize(picture) == Size{}) return;
  if (!open_) {
    drawing_.DestroySurface(picture);
    return;
  }
  // Taken off the drawing list first, so a later DestroySurface by the program cannot destroy the
  // clipboard's picture.
  drawing_.HandOver(picture);
  backend_.SetClipboardPicture(picture);
}

bool SystemClipboard::TakesPictures() const {
  return backend_.ClipboardTakesPictures();
}

void SystemClipboard::Close() {
  if (open_) backend_.CloseClipboard();
  open_ = false;
}

}  // namespace tavorix::platform
