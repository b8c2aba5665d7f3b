/*
 * Keeps the one caret as a single record and hands that whole record to the backend after each
 * change. Calls that would alter nothing return before the backend hears of them, except Create
 * and, for the owner, ShowAgainAt, which report each time.
 */
#include "platform/TextCaret.h"

#include "platform/Backend.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

void TextCaret::Create(WindowHandle window, Size size) {
  if (windows_.Find(window) == nullptr) return;
  // The whole record is replaced, so the position and the shown count start over even when the
  // same window creates its caret again.
  caret_ = CaretState{window, size, {}, false};
  Changed();
}

void TextCaret::Destroy() {
  if (caret_.owner == 0) return;
  caret_ = {};
  Changed();
}

void TextCaret::WindowGone(WindowHandle window) {
  if (caret_.owner == window) Destroy();
}

void TextCaret::SetPosition(Point position) {
  // The backend hears of a change only: a caret placed where it stands changes nothing.
  if (caret_.owner == 0 || caret_.position == position) return;
  caret_.position = position;
  Changed();
}

void TextCaret::Show(WindowHandle window) {
  if (caret_.owner == 0 || caret_.owner != window || caret_.visible) return;
  caret_.visible = true;
  // The count rises only on the step from hidden to visible: two Show calls in a row raise it by
  // one.
  ++caret_.shown;
  Changed();
}

void TextCaret::Hide(WindowHandle window) {
  if (caret_.owner == 0 || caret_.owner != window || !caret_.visible) return;
  caret_.visible = false;
  Changed();
}

void TextCaret::ShowAt(WindowHandle window, Point position) {
  if (caret_.owner == 0) return;
  bool changed = false;
  if (caret_.position != position) {
    caret_.position = position;
    changed = true;
  }
  if (caret_.owner == window && !caret_.visible) {
    caret_.visible = true;
    ++caret_.shown;
    changed = true;
  }
  if (changed) Changed();
}

void TextCaret::ShowAgainAt(WindowHandle window, Point position) {
  // Hiding is for the owner only: for another window this is ShowAt, which places the caret.
  if (caret_.owner == 0 || caret_.owner != window) {
    ShowAt(window, position);
    return;
  }
  caret_.position = position;
  caret_.visible = true;
  // Raised even when the caret was visible at this very position; the count is then the one field
  // that differs, and it tells the backend to show the caret afresh.
  ++caret_.shown;
  Changed();
}

bool TextCaret::HasInputMethod() const {
  return backend_.HasInputMethod();
}

void TextCaret::PlaceConversionWindow(WindowHandle window, Point position) {
  backend_.PlaceConversionWindow(window, position);
}

void TextCaret::Changed() {
  backend_.CaretChanged(caret_);
}

}  // namespace tavorix::platform
