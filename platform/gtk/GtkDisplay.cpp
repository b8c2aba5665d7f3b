#include "platform/gtk/GtkDisplay.h"

#include "platform/Platform.h"
#include "platform/gtk/GtkBackend.h"

namespace tavorix::platform::desktop {

namespace {

// The font options the toolkit draws its own text with: the desktop's settings (hinting,
// smoothing) are given to the screen when the toolkit's settings are first read, which is done
// here if nothing has read them yet. Without them the grid's glyphs would take the font
// configuration's own defaults, which may differ from the desktop's (and, where those hint
// lightly, would have the hinter study dozens of characters of the font before the first glyph).
const cairo_font_options_t* ScreenFontOptions() {
  GdkScreen* screen = gdk_screen_get_default();
  if (screen != nullptr) gtk_settings_get_for_screen(screen);
  return screen != nullptr ? gdk_screen_get_font_options(screen) : nullptr;
}

}  // namespace

GtkDisplay::GtkDisplay(std::unique_ptr<GtkSession> session)
    : session_(std::move(session)),
      font_(conversion_, ScreenFontOptions()),
      windows_(context_),
      drawing_(
          font_, [this](WindowHandle window) { return windows_.ScreenOf(window); },
          [this] { return session_->Scale(); }),
      clipboard_(drawing_, conversion_),
      dialogs_(conversion_, [this](WindowHandle window) -> GtkWindow* {
        DesktopWindow* found = windows_.Find(window);
        return found != nullptr ? found->Toplevel() : nullptr;
      }) {
  font_.SetScale(session_->Scale());
  context_.events = &events_;
  context_.font = &font_;
  context_.conversion = &conversion_;
  context_.blink = session_->Blink();
  context_.find = [this](WindowHandle window) { return windows_.Find(window); };
  context_.firstFrame = [this](GtkWidget* widget) { session_->FrameDrawn(widget); };
  context_.beep = [this] { dialogs_.Beep(); };
  drawing_.SetFlush([this] { windows_.ShowPending(); });
  events_.SetBeforeLook([this] { windows_.ShowPending(); });
}

GtkDisplay::~GtkDisplay() = default;

void GtkDisplay::Attach(Platform& platform) {
  Backend::Attach(platform);
  context_.platform = &platform;
  events_.Attach(platform);
}

}  // namespace tavorix::platform::desktop

namespace tavorix::platform {

std::unique_ptr<Backend> CreateGtkBackend(std::string_view programClass, std::string& failure) {
  auto session = desktop::GtkSession::Open(programClass, failure);
  if (!session) return nullptr;
  return std::make_unique<desktop::GtkDisplay>(std::move(session));
}

}  // namespace tavorix::platform
