// What the user does in a desktop window: keys and typed text through the input method, the text
// being composed, focus, the mouse and its wheel; each is recorded as the native event it means.
#include <algorithm>
#include <cmath>

#include "platform/Cp932.h"
#include "platform/Platform.h"
#include "platform/gtk/CellFont.h"
#include "platform/gtk/DesktopWindow.h"
#include "platform/gtk/EventPump.h"
#include "platform/gtk/KeyTranslation.h"
#include "platform/gtk/TextConversion.h"

namespace tavorix::platform::desktop {

namespace {

// A notch of the wheel scrolls by as many lines as the desktop's own views do.
constexpr int kLinesPerNotch = 3;

// The byte ranges of the composition that the input method marks with a background: the part
// being converted.
std::vector<std::pair<int, int>> HighlightedRanges(PangoAttrList* attributes) {
  std::vector<std::pair<int, int>> ranges;
  if (attributes == nullptr) return ranges;
  PangoAttrIterator* iterator = pango_attr_list_get_iterator(attributes);
  do {
    if (pango_attr_iterator_get(iterator, PANGO_ATTR_BACKGROUND) != nullptr) {
      int start = 0, end = 0;
      pango_attr_iterator_range(iterator, &start, &end);
      ranges.emplace_back(start, end);
    }
  } while (pango_attr_iterator_next(iterator));
  pango_attr_iterator_destroy(iterator);
  return ranges;
}

// Keys and buttons are told apart in the pump's records by the address of one of these.
const char kPressOfButton[2] = {};
const char kPointerMoved = 0;

}  // namespace

void DesktopWindow::ConnectInput() {
  inputMethod_ = gtk_im_multicontext_new();
  gtk_im_context_set_use_preedit(inputMethod_, TRUE);
  g_signal_connect(inputMethod_, "commit", G_CALLBACK(Committed), this);
  g_signal_connect(inputMethod_, "preedit-changed", G_CALLBACK(CompositionChanged), this);
  g_signal_connect(toplevel_, "key-press-event", G_CALLBACK(KeyEvent), this);
  g_signal_connect(toplevel_, "key-release-event", G_CALLBACK(KeyEvent), this);
  g_signal_connect(toplevel_, "focus-in-event", G_CALLBACK(FocusChanged), this);
  g_signal_connect(toplevel_, "focus-out-event", G_CALLBACK(FocusChanged), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(ButtonEvent), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(ButtonEvent), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(Motion), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(Wheel), this);
}

void DesktopWindow::DisconnectInput() {
  if (inputMethod_ == nullptr) return;
  g_signal_handlers_disconnect_by_data(inputMethod_, this);
  gtk_im_context_set_client_window(inputMethod_, nullptr);
  g_object_unref(inputMethod_);
  inputMethod_ = nullptr;
}

void DesktopWindow::PlaceConversionWindow(Point position) {
  conversionPlace_ = position;
  TellConversionPlace();
  if (!composition_.empty()) LayOutComposition();
}

void DesktopWindow::TellConversionPlace() {
  if (!conversionPlace_) return;
  const Size cell = context_.font->Cell();
  GdkRectangle at{conversionPlace_->x, conversionPlace_->y, 2, cell.height};
  gtk_im_context_set_cursor_location(inputMethod_, &at);
}

// Input methods that keep the place on the screen (IBus, Fcitx) would open the candidates where
// the window was before it moved. They take no notice of a place equal to the last one they were
// told, and a move leaves the place in the window as it was: they are told another one first.
void DesktopWindow::ConversionWindowMoved() {
  if (!conversionPlace_) return;
  GdkRectangle elsewhere{conversionPlace_->x, conversionPlace_->y, 0, 0};
  gtk_im_context_set_cursor_location(inputMethod_, &elsewhere);
  TellConversionPlace();
}

std::optional<Point> DesktopWindow::CompositionStart() const {
  if (caret_) return caret_->position;
  return conversionPlace_;
}

void DesktopWindow::LayOutComposition() {
  std::vector<CompositionCell> cells;
  const std::optional<Point> start = CompositionStart();
  if (!composition_.empty() && start) {
    const Size cell = context_.font->Cell();
    const int right = reported_.value_or(Size{}).width;
    const std::vector<std::pair<int, int>> highlighted = HighlightedRanges(compositionAttributes_);
    Point at = *start;
    for (const char* p = composition_.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
      const std::string character(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
      const std::optional<std::string> cp932 = context_.conversion->CharacterToCp932(character);
      const gunichar code = g_utf8_get_char(p);
      const int count = cp932 ? static_cast<int>(cp932->size()) : (g_unichar_iswide(code) ? 2 : 1);
      const int width = count * cell.width;
      // As the line editor lays out a line: what does not fit on the row goes to the next one.
      if (at.x + width > right && at.x > 0) at = {0, at.y + cell.height};
      const int offset = static_cast<int>(p - composition_.c_str());
      CompositionCell placed;
      placed.area = {at.x, at.y, at.x + width, at.y + cell.height};
      placed.utf8 = character;
      if (cp932) placed.code = CharacterCode(*cp932);
      placed.cells = count;
      placed.highlighted = std::any_of(
          highlighted.begin(), highlighted.end(),
          [&](const std::pair<int, int>& r) { return offset >= r.first && offset < r.second; });
      cells.push_back(std::move(placed));
      at.x += width;
    }
  }
  screen_->SetComposition(std::move(cells));
  ShowCaret();
}

void DesktopWindow::TypeText(const char* utf8) {
  const WindowHandle handle = handle_;
  for (const char* p = utf8; *p != '\0'; p = g_utf8_next_char(p)) {
    const std::string character(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
    const std::optional<std::string> cp932 = context_.conversion->CharacterToCp932(character);
    if (!cp932) {
      // The program's text is code page 932: a character without such a form cannot be typed.
      context_.events->Add([beep = context_.beep](NativeEvents& /*native*/) { beep(); });
      continue;
    }
    const std::string bytes = *cp932;
    context_.events->Add([handle, bytes](NativeEvents& native) {
      for (const char byte : bytes) native.Character(handle, static_cast<std::uint8_t>(byte));
    });
  }
}

void DesktopWindow::Committed(GtkIMContext* /*context*/, const char* text, gpointer data) {
  static_cast<DesktopWindow*>(data)->TypeText(text);
}

void DesktopWindow::CompositionChanged(GtkIMContext* context, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  gchar* text = nullptr;
  PangoAttrList* attributes = nullptr;
  gint cursor = 0;
  gtk_im_context_get_preedit_string(context, &text, &attributes, &cursor);
  window->composition_ = text != nullptr ? text : "";
  g_free(text);
  if (window->compositionAttributes_ != nullptr) {
    pango_attr_list_unref(window->compositionAttributes_);
  }
  window->compositionAttributes_ = attributes;
  window->compositionCursor_ = cursor;
  window->LayOutComposition();
}

gboolean DesktopWindow::KeyEvent(GtkWidget* /*toplevel*/, GdkEventKey* event, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  const bool down = event->type == GDK_KEY_PRESS;
  if (down) window->RestartBlink();
  window->NoteInput(reinterpret_cast<GdkEvent*>(event));
  const KeyModifiers modifiers{(event->state & GDK_SHIFT_MASK) != 0,
                               (event->state & GDK_CONTROL_MASK) != 0,
                               (event->state & GDK_MOD1_MASK) != 0};
  const TranslatedKey key =
      TranslateKey(event->keyval, gdk_keyval_to_unicode(event->keyval), modifiers);
  // The input method sees every key first; a key it takes is its own (it composes with it, or
  // commits text). The modifiers are reported all the same, so that the window knows Shift.
  const bool taken = gtk_im_context_filter_keypress(window->inputMethod_, event) != FALSE;
  if (taken && !event->is_modifier) return TRUE;
  const WindowHandle handle = window->handle_;
  if (key.virtualKey != 0) {
    window->context_.events->Add([handle, key, down](NativeEvents& native) {
      native.Key(handle, key.virtualKey, down, key.system);
    });
    // F10 released and Alt+Space pressed open the system menu (the default processing of the
    // two): the keys typed after them are the menu's.
    if ((key.virtualKey == kKeyF10 && !down) ||
        (key.virtualKey == kKeySpace && key.system && down)) {
      window->context_.events->HoldForMenu();
    }
  }
  if (!down || taken) return TRUE;
  if (key.control) {
    const std::uint8_t control = *key.control;
    window->context_.events->Add(
        [handle, control](NativeEvents& native) { native.Character(handle, control); });
  } else if (key.text != 0) {
    char utf8[8] = {};
    g_unichar_to_utf8(key.text, utf8);
    window->TypeText(utf8);
  }
  return TRUE;
}

gboolean DesktopWindow::FocusChanged(GtkWidget* /*toplevel*/, GdkEventFocus* event, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  const bool in = event->in != FALSE;
  if (in) {
    gtk_im_context_focus_in(window->inputMethod_);
  } else {
    gtk_im_context_focus_out(window->inputMethod_);
  }
  const WindowHandle handle = window->handle_;
  window->context_.events->Add([handle, in](NativeEvents& native) {
    if (in) native.Activate(handle, true);
    native.Focus(handle, in);
    if (!in) native.Activate(handle, false);
  });
  return FALSE;
}

gboolean DesktopWindow::ButtonEvent(GtkWidget* area, GdkEventButton* event, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  const bool left = event->button == GDK_BUTTON_PRIMARY;
  if (!left && event->button != GDK_BUTTON_SECONDARY) return FALSE;
  window->NoteInput(reinterpret_cast<GdkEvent*>(event));
  const Point at{static_cast<std::int32_t>(std::floor(event->x)),
                 static_cast<std::int32_t>(std::floor(event->y))};
  const WindowHandle handle = window->handle_;
  const void* press = &kPressOfButton[left ? 0 : 1];
  EventPump& events = *window->context_.events;
  switch (event->type) {
    case GDK_BUTTON_PRESS: {
      gtk_widget_grab_focus(area);
      const MessageKind kind = left ? MessageKind::LButtonDown : MessageKind::RButtonDown;
      events.AddLatest(
          press, [handle, kind, at](NativeEvents& native) { native.Mouse(handle, kind, at); });
      break;
    }
    case GDK_2BUTTON_PRESS: {
      // The second press of a double click is the double click, for a window whose class takes
      // them: it takes the place of the press recorded just before it.
      const bool takes =
          (window->context_.platform->Windows().GetClassStyle(handle) & kClassDoubleClicks) != 0;
      if (!takes) break;
      const MessageKind kind =
          left ? MessageKind::LButtonDoubleClick : MessageKind::RButtonDoubleClick;
      events.AddLatest(
          press, [handle, kind, at](NativeEvents& native) { native.Mouse(handle, kind, at); });
      break;
    }
    case GDK_BUTTON_RELEASE: {
      const MessageKind kind = left ? MessageKind::LButtonUp : MessageKind::RButtonUp;
      events.Add([handle, kind, at](NativeEvents& native) { native.Mouse(handle, kind, at); });
      break;
    }
    default: break;
  }
  return TRUE;
}

gboolean DesktopWindow::Motion(GtkWidget* /*area*/, GdkEventMotion* event, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  const Point at{static_cast<std::int32_t>(std::floor(event->x)),
                 static_cast<std::int32_t>(std::floor(event->y))};
  const WindowHandle handle = window->handle_;
  window->context_.events->AddLatest(&kPointerMoved, [handle, at](NativeEvents& native) {
    native.Mouse(handle, MessageKind::MouseMove, at);
  });
  return FALSE;
}

gboolean DesktopWindow::Wheel(GtkWidget* /*area*/, GdkEventScroll* event, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
  ScrollBar bar = shift ? ScrollBar::Horizontal : ScrollBar::Vertical;
  int notches = 0;
  switch (event->direction) {
    case GDK_SCROLL_UP: notches = -1; break;
    case GDK_SCROLL_DOWN: notches = 1; break;
    case GDK_SCROLL_LEFT:
      bar = ScrollBar::Horizontal;
      notches = -1;
      break;
    case GDK_SCROLL_RIGHT:
      bar = ScrollBar::Horizontal;
      notches = 1;
      break;
    case GDK_SCROLL_SMOOTH: {
      // A touchpad scrolls by fractions of a notch; whole ones are scrolled as they add up.
      double dx = 0, dy = 0;
      gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy);
      const bool sideways = shift || std::fabs(dx) > std::fabs(dy);
      bar = sideways ? ScrollBar::Horizontal : ScrollBar::Vertical;
      double& sum = window->wheel_[static_cast<int>(bar)];
      sum += sideways ? (shift && dx == 0 ? dy : dx) : dy;
      notches = static_cast<int>(std::trunc(sum));
      sum -= notches;
      break;
    }
  }
  if (notches == 0) return TRUE;
  const ScrollRequest request = notches < 0 ? ScrollRequest::LineUp : ScrollRequest::LineDown;
  const int lines = std::abs(notches) * kLinesPerNotch;
  const WindowHandle handle = window->handle_;
  window->context_.events->Add([handle, bar, request, lines](NativeEvents& native) {
    for (int i = 0; i < lines; ++i) native.Scroll(handle, bar, request, 0);
  });
  return TRUE;
}

}  // namespace tavorix::platform::desktop
