#include "platform/gtk/DesktopWindow.h"

#include <algorithm>

#include "platform/Platform.h"
#include "platform/gtk/CellFont.h"
#include "platform/gtk/EventPump.h"
#include "platform/gtk/NearestPosition.h"
#include "platform/gtk/SystemMenuPopup.h"
#include "platform/gtk/TextConversion.h"
#include "platform/gtk/TitleButtons.h"
#include "platform/gtk/WindowIcon.h"

namespace tavorix::platform::desktop {

namespace {

constexpr int kMenuIconSize = 16;

// The right-hand part of the desktop's button layout (the system menu's button takes the left).
std::string ButtonLayout() {
  gchar* layout = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-decoration-layout", &layout, nullptr);
  std::string right = layout != nullptr ? layout : "";
  g_free(layout);
  const std::size_t colon = right.find(':');
  right = colon == std::string::npos ? std::string() : right.substr(colon + 1);
  return right.empty() ? std::string("minimize,maximize,close") : right;
}

// The name of the windows' title bars, for their style.
constexpr char kTitleBarName[] = "tavorix4-title-bar";

// The title bar is written in the grid's font, already loaded for the first frame: faces of the
// desktop's own font would be loaded for the title bar alone (a megabyte and some milliseconds
// before the first frame), and a Japanese title would be handed on to the grid's font all the
// same. Given once for the display's screen.
void StyleTitleBars(const std::string& family) {
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr || g_object_get_data(G_OBJECT(screen), kTitleBarName) != nullptr) return;
  const std::string css = std::string("#") + kTitleBarName + ", #" + kTitleBarName +
                          " * { font-family: \"" + family + "\"; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_set_data_full(G_OBJECT(screen), kTitleBarName, provider, g_object_unref);
}

}  // namespace

DesktopWindow::DesktopWindow(WindowHandle handle, std::string_view title, DesktopContext& context)
    : handle_(handle), context_(context) {
  Build(title);
  ConnectInput();
}

DesktopWindow::~DesktopWindow() {
  StopBlink();
  if (menu_ != nullptr) gtk_widget_destroy(menu_);
  DisconnectInput();
  screen_->Forget();
  g_signal_handlers_disconnect_by_data(toplevel_, this);
  g_signal_handlers_disconnect_by_data(area_, this);
  gtk_widget_destroy(toplevel_);
  screen_.reset();
  if (compositionAttributes_ != nullptr) pango_attr_list_unref(compositionAttributes_);
  if (lastInput_ != nullptr) gdk_event_free(lastInput_);
}

void DesktopWindow::Build(std::string_view title) {
  toplevel_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  SetWindowIcon(toplevel_);

  headerBar_ = gtk_header_bar_new();
  StyleTitleBars(context_.font->Family());
  gtk_widget_set_name(headerBar_, kTitleBarName);
  // A title of its own: the bar's own one (with a line for a subtitle) would be styled in the
  // desktop's font first.
  title_ = gtk_label_new(nullptr);
  gtk_label_set_ellipsize(GTK_LABEL(title_), PANGO_ELLIPSIZE_END);
  gtk_label_set_single_line_mode(GTK_LABEL(title_), TRUE);
  gtk_style_context_add_class(gtk_widget_get_style_context(title_), "title");
  gtk_header_bar_set_custom_title(GTK_HEADER_BAR(headerBar_), title_);
  PackTitleButtons(headerBar_, toplevel_, ButtonLayout());
  menuButton_ = gtk_button_new();
  gtk_button_set_relief(GTK_BUTTON(menuButton_), GTK_RELIEF_NONE);
  gtk_widget_set_can_focus(menuButton_, FALSE);
  if (GdkPixbuf* icon = IconPicture(kMenuIconSize)) {
    gtk_button_set_image(GTK_BUTTON(menuButton_), gtk_image_new_from_pixbuf(icon));
    g_object_unref(icon);
  } else {
    gtk_button_set_image(GTK_BUTTON(menuButton_),
                         gtk_image_new_from_icon_name("open-menu-symbolic", GTK_ICON_SIZE_MENU));
  }
  gtk_header_bar_pack_start(GTK_HEADER_BAR(headerBar_), menuButton_);
  gtk_window_set_titlebar(GTK_WINDOW(toplevel_), headerBar_);

  area_ = gtk_drawing_area_new();
  gtk_widget_set_hexpand(area_, TRUE);
  gtk_widget_set_vexpand(area_, TRUE);
  gtk_widget_set_can_focus(area_, TRUE);
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
                                   GDK_SMOOTH_SCROLL_MASK);
  // The scroll bars are made when the window first shows them (see NewBar).
  grid_ = gtk_grid_new();
  gtk_grid_attach(GTK_GRID(grid_), area_, 0, 0, 1, 1);
  gtk_container_add(GTK_CONTAINER(toplevel_), grid_);
  gtk_widget_show_all(headerBar_);
  gtk_widget_show(area_);
  gtk_widget_show(grid_);
  gtk_widget_grab_focus(area_);

  screen_ = std::make_unique<WindowScreen>(area_, *context_.font);
  SetTitle(title);

  g_signal_connect(area_, "size-allocate", G_CALLBACK(Allocated), this);
  g_signal_connect(area_, "draw", G_CALLBACK(Drawn), this);
  g_signal_connect(area_, "realize", G_CALLBACK(Realized), this);
  g_signal_connect(area_, "unmap", G_CALLBACK(Unmapped), this);
  g_signal_connect(toplevel_, "configure-event", G_CALLBACK(Configured), this);
  g_signal_connect(toplevel_, "window-state-event", G_CALLBACK(StateChanged), this);
  g_signal_connect(toplevel_, "delete-event", G_CALLBACK(CloseBox), this);
  g_signal_connect(menuButton_, "clicked", G_CALLBACK(MenuButtonClicked), this);
  g_signal_connect(headerBar_, "button-press-event", G_CALLBACK(TitleBarPressed), this);
}

// Most windows are never smaller than their grid: their scroll bars (widgets, style nodes and
// the scroll bar's part of the toolkit) are made only when one is first to be shown.
GtkWidget* DesktopWindow::NewBar(ScrollBar bar) {
  const bool vertical = bar == ScrollBar::Vertical;
  GtkWidget* widget =
      gtk_scrollbar_new(vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, nullptr);
  gtk_widget_set_no_show_all(widget, TRUE);
  if (vertical) {
    gtk_grid_attach(GTK_GRID(grid_), widget, 1, 0, 1, 1);
    vertical_ = widget;
  } else {
    gtk_grid_attach(GTK_GRID(grid_), widget, 0, 1, 1, 1);
    horizontal_ = widget;
  }
  g_signal_connect(widget, "change-value", G_CALLBACK(ScrollBarMoved), this);
  g_signal_connect(widget, "button-release-event", G_CALLBACK(ScrollBarReleased), this);
  return widget;
}

void DesktopWindow::Later(std::function<void(DesktopWindow&)> action) {
  const WindowHandle handle = handle_;
  auto find = context_.find;
  context_.events->Add([handle, find, action = std::move(action)](NativeEvents& /*native*/) {
    if (DesktopWindow* window = find(handle)) action(*window);
  });
}

// --- Frame and geometry ------------------------------------------------------------------------

void DesktopWindow::SetTitle(std::string_view cp932) {
  std::string title = context_.conversion->ToUtf8(cp932);
  std::replace_if(
      title.begin(), title.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  gtk_window_set_title(GTK_WINDOW(toplevel_), title.c_str());
  gtk_label_set_text(GTK_LABEL(title_), title.c_str());
}

GtkWidget* DesktopWindow::Bar(ScrollBar bar) const {
  return bar == ScrollBar::Vertical ? vertical_ : horizontal_;
}

int DesktopWindow::BarExtent(ScrollBar bar) const {
  GtkWidget* widget = Bar(bar);
  if (widget == nullptr || !gtk_widget_get_visible(widget)) return 0;
  int minimum = 0, natural = 0;
  if (bar == ScrollBar::Vertical) {
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
  } else {
    gtk_widget_get_preferred_height(widget, &minimum, &natural);
  }
  return natural;
}

SizeKind DesktopWindow::Kind() const {
  if ((state_ & GDK_WINDOW_STATE_ICONIFIED) != 0) return SizeKind::Minimized;
  if ((state_ & GDK_WINDOW_STATE_MAXIMIZED) != 0) return SizeKind::Maximized;
  return SizeKind::Restored;
}

void DesktopWindow::Report(Size client, SizeKind kind) {
  if (reported_ == client && reportedKind_ == kind) return;
  reported_ = client;
  reportedKind_ = kind;
  // The window's size takes in the scroll bars shown beside the client area, as the frame does:
  // whether a bar is wanted then follows the window's size alone, not the bars shown before.
  const Rect frame = context_.platform->Windows().AdjustWindowRect(
      {0, 0, 0, 0}, context_.platform->Windows().GetStyle(handle_));
  const Size whole{client.width + BarExtent(ScrollBar::Vertical) + frame.Width(),
                   client.height + BarExtent(ScrollBar::Horizontal) + frame.Height()};
  context_.platform->Native().Resize(handle_, client, kind, whole);
  // The window procedure may have limited the size, or closed the window.
  if (!context_.platform->Windows().IsWindow(handle_)) return;
  const Rect granted = context_.platform->Windows().GetClientRect(handle_);
  if (kind != SizeKind::Minimized) {
    screen_->Resize({granted.Width(), granted.Height()}, gtk_widget_get_scale_factor(area_));
  }
}

void DesktopWindow::ApplyLimits() {
  const std::optional<MinMaxInfo> limits = context_.platform->Native().TrackLimits(handle_);
  GdkWindow* window = gtk_widget_get_window(toplevel_);
  if (!limits || window == nullptr || !gtk_widget_get_realized(grid_)) return;
  // Maximised (or tiled, or full screen) the window draws no border of its own. The limit stays
  // the one of the restored window, border included: the desktop holds the window to it when it
  // gives back the size the window had, and a limit without the border would leave the restored
  // window smaller than its grid.
  if ((state_ &
       (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED)) != 0) {
    return;
  }
  // Around the content the desktop draws the title bar (and, for a window that draws its own
  // frame, its border): the size the desktop limits includes them.
  GtkAllocation content;
  gtk_widget_get_allocation(grid_, &content);
  const int extraWidth = std::max(gdk_window_get_width(window) - content.width, 0);
  const int extraHeight = std::max(gdk_window_get_height(window) - content.height, 0);
  const Size limit{limits->maxTrackSize.width + BarExtent(ScrollBar::Vertical) + extraWidth,
                   limits->maxTrackSize.height + BarExtent(ScrollBar::Horizontal) + extraHeight};
  if (limit == limit_) return;
  limit_ = limit;
  GdkGeometry geometry{};
  geometry.max_width = limit.width;
  geometry.max_height = limit.height;
  gtk_window_set_geometry_hints(GTK_WINDOW(toplevel_), nullptr, &geometry, GDK_HINT_MAX_SIZE);
}

void DesktopWindow::Move(Rect windowRect) {
  gtk_window_move(GTK_WINDOW(toplevel_), windowRect.left, windowRect.top);
  const Size client{std::max(windowRect.Width(), 1), std::max(windowRect.Height(), 1)};
  gtk_window_resize(GTK_WINDOW(toplevel_), client.width + BarExtent(ScrollBar::Vertical),
                    client.height + BarExtent(ScrollBar::Horizontal));
  ApplyLimits();
  Report(client, Kind());
}

void DesktopWindow::Show(ShowState state) {
  GtkWindow* window = GTK_WINDOW(toplevel_);
  switch (state) {
    case ShowState::Hide: gtk_widget_hide(toplevel_); return;
    case ShowState::Maximized: gtk_window_maximize(window); break;
    case ShowState::Minimized:
      gtk_window_iconify(window);
      // Nothing is drawn from now on; the desktop confirms it later.
      Report(reported_.value_or(Size{}), SizeKind::Minimized);
      break;
    case ShowState::Normal:
    case ShowState::Default:
      gtk_window_deiconify(window);
      gtk_window_unmaximize(window);
      if (reportedKind_ == SizeKind::Minimized && reported_) Report(*reported_, SizeKind::Restored);
      break;
  }
  gtk_widget_show(toplevel_);
}

void DesktopWindow::SetScrollBar(ScrollBar bar, const ScrollBarState& state) {
  GtkWidget* widget = Bar(bar);
  if (widget == nullptr) {
    // A bar that was never shown is set when it is made.
    if (!state.Shown()) return;
    widget = NewBar(bar);
  }
  // The thumb is as long as the part of the grid the client area shows, in the font's cells.
  const Size cell = context_.font->Cell();
  const Size client = reported_.value_or(Size{});
  const double page = std::max(
      bar == ScrollBar::Vertical ? client.height / cell.height : client.width / cell.width, 1);
  gtk_adjustment_configure(gtk_range_get_adjustment(GTK_RANGE(widget)), state.pos, state.min,
                           state.max + page, 1, page, page);
  if (state.Shown() != static_cast<bool>(gtk_widget_get_visible(widget))) {
    gtk_widget_set_visible(widget, state.Shown());
    ApplyLimits();
  }
}

bool DesktopWindow::Grayed(const MenuItem& item) const {
  if (item.grayed) return true;
  const SizeKind kind = Kind();
  switch (item.command) {
    // The window is moved and sized with the mouse on the desktop, not from the menu.
    case kSysCommandMove:
    case kSysCommandSize: return true;
    case kSysCommandMaximize: return kind == SizeKind::Maximized;
    case kSysCommandMinimize: return kind == SizeKind::Minimized;
    case kSysCommandRestore: return kind == SizeKind::Restored;
    default: return false;
  }
}

void DesktopWindow::Choose(std::uint32_t command) {
  const WindowHandle handle = handle_;
  context_.events->Add(
      [handle, command](NativeEvents& native) { native.SysCommand(handle, command); });
}

void DesktopWindow::OpenSystemMenu(MenuPlace place, Point at) {
  context_.events->MenuOpened();
  const Menu& menu = context_.platform->Frame().SystemMenu(handle_);
  if (menu.items.empty() || menu_ != nullptr || !gtk_widget_get_mapped(toplevel_)) return;
  menu_ = NewSystemMenu(
      menu, *context_.conversion, [this](const MenuItem& item) { return Grayed(item); },
      [this](std::uint32_t command) { Choose(command); });
  gtk_menu_attach_to_widget(GTK_MENU(menu_), toplevel_, nullptr);
  g_signal_connect(menu_, "destroy", G_CALLBACK(MenuGone), this);
  g_signal_connect(menu_, "key-press-event", G_CALLBACK(MenuKey), nullptr);
  switch (place) {
    case MenuPlace::Point: {
      const GdkRectangle point{at.x, at.y, 1, 1};
      gtk_menu_popup_at_rect(GTK_MENU(menu_), gtk_widget_get_window(area_), &point,
                             GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, lastInput_);
      break;
    }
    case MenuPlace::Button:
      gtk_menu_popup_at_widget(GTK_MENU(menu_), menuButton_, GDK_GRAVITY_SOUTH_WEST,
                               GDK_GRAVITY_NORTH_WEST, lastInput_);
      // Opened from the keyboard: its first item is chosen, so that the arrows and the
      // mnemonics work at once.
      gtk_menu_shell_select_first(GTK_MENU_SHELL(menu_), FALSE);
      break;
    case MenuPlace::Pointer: gtk_menu_popup_at_pointer(GTK_MENU(menu_), lastInput_); break;
  }
}

gboolean DesktopWindow::MenuKey(GtkWidget* menu, GdkEventKey* event, gpointer /*unused*/) {
  // The keys that open the menu close it again.
  const bool alt = (event->state & GDK_MOD1_MASK) != 0;
  if (event->keyval == GDK_KEY_F10 || (alt && event->keyval == GDK_KEY_space)) {
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
    return TRUE;
  }
  return FALSE;
}

void DesktopWindow::MenuGone(GtkWidget* /*menu*/, gpointer data) {
  static_cast<DesktopWindow*>(data)->menu_ = nullptr;
}

// --- Callbacks: they record, they do not call the program ---------------------------------------

void DesktopWindow::Allocated(GtkWidget* /*area*/, GdkRectangle* allocation, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  window->screen_->Forget();
  const Size size{allocation->width, allocation->height};
  if (size == window->allocated_) return;
  window->allocated_ = size;
  window->Later([size](DesktopWindow& self) {
    self.Report(size, self.Kind());
    self.ApplyLimits();
  });
}

gboolean DesktopWindow::Configured(GtkWidget* /*toplevel*/, GdkEvent* event, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  window->screen_->Forget();
  const Point origin{event->configure.x, event->configure.y};
  if (origin != window->origin_) {
    window->origin_ = origin;
    window->ConversionWindowMoved();
  }
  return FALSE;
}

gboolean DesktopWindow::StateChanged(GtkWidget* /*toplevel*/, GdkEventWindowState* event,
                                     gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  window->state_ = event->new_window_state;
  window->Later([](DesktopWindow& self) { self.Report(self.allocated_, self.Kind()); });
  return FALSE;
}

gboolean DesktopWindow::CloseBox(GtkWidget* /*toplevel*/, GdkEvent* /*event*/, gpointer data) {
  // The user closes the window; the program decides what follows, and destroys it.
  const WindowHandle handle = static_cast<DesktopWindow*>(data)->handle_;
  static_cast<DesktopWindow*>(data)->context_.events->Add(
      [handle](NativeEvents& native) { native.Close(handle); });
  return TRUE;
}

gboolean DesktopWindow::Drawn(GtkWidget* area, cairo_t* cr, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  window->screen_->Draw(cr);
  if (window->context_.firstFrame) window->context_.firstFrame(area);
  return TRUE;
}

void DesktopWindow::Realized(GtkWidget* area, gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  GdkWindow* own = gtk_widget_get_window(area);
  GdkCursor* arrow = gdk_cursor_new_from_name(gdk_window_get_display(own), "default");
  gdk_window_set_cursor(own, arrow);
  if (arrow != nullptr) g_object_unref(arrow);
  gtk_im_context_set_client_window(window->inputMethod_, own);
}

void DesktopWindow::Unmapped(GtkWidget* /*area*/, gpointer data) {
  static_cast<DesktopWindow*>(data)->screen_->Forget();
}

void DesktopWindow::NoteInput(const GdkEvent* event) {
  if (lastInput_ != nullptr) gdk_event_free(lastInput_);
  lastInput_ = gdk_event_copy(event);
}

void DesktopWindow::MenuButtonClicked(GtkButton* /*button*/, gpointer data) {
  static_cast<DesktopWindow*>(data)->OpenSystemMenu(MenuPlace::Button);
}

gboolean DesktopWindow::TitleBarPressed(GtkWidget* /*bar*/, GdkEventButton* event, gpointer data) {
  // A right click on the title bar opens the system menu, as on the window's own frame.
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return FALSE;
  auto* window = static_cast<DesktopWindow*>(data);
  window->NoteInput(reinterpret_cast<GdkEvent*>(event));
  window->OpenSystemMenu(MenuPlace::Pointer);
  return TRUE;
}

gboolean DesktopWindow::ScrollBarMoved(GtkRange* range, GtkScrollType scroll, gdouble value,
                                       gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  const ScrollBar bar =
      GTK_WIDGET(range) == window->vertical_ ? ScrollBar::Vertical : ScrollBar::Horizontal;
  ScrollRequest request = ScrollRequest::EndScroll;
  switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_UP:
    case GTK_SCROLL_STEP_LEFT: request = ScrollRequest::LineUp; break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_DOWN:
    case GTK_SCROLL_STEP_RIGHT: request = ScrollRequest::LineDown; break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_UP:
    case GTK_SCROLL_PAGE_LEFT: request = ScrollRequest::PageUp; break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_DOWN:
    case GTK_SCROLL_PAGE_RIGHT: request = ScrollRequest::PageDown; break;
    case GTK_SCROLL_START: request = ScrollRequest::Top; break;
    case GTK_SCROLL_END: request = ScrollRequest::Bottom; break;
    case GTK_SCROLL_JUMP: request = ScrollRequest::ThumbTrack; break;
    default: return TRUE;
  }
  GtkAdjustment* adjustment = gtk_range_get_adjustment(range);
  const double last =
      gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
  const double position = std::clamp(value, gtk_adjustment_get_lower(adjustment), last);
  const auto at = NearestPosition(position);
  const WindowHandle handle = window->handle_;
  window->context_.events->Add([handle, bar, request, at](NativeEvents& native) {
    native.Scroll(handle, bar, request, at);
  });
  if (request != ScrollRequest::ThumbTrack) return TRUE;
  // The thumb follows the pointer; the window is told where it ends when it is let go.
  window->dragged_[static_cast<int>(bar)] = position;
  return FALSE;
}

gboolean DesktopWindow::ScrollBarReleased(GtkWidget* range, GdkEventButton* /*event*/,
                                          gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  const ScrollBar bar = range == window->vertical_ ? ScrollBar::Vertical : ScrollBar::Horizontal;
  std::optional<double>& dragged = window->dragged_[static_cast<int>(bar)];
  if (!dragged) return FALSE;
  const auto at = NearestPosition(*dragged);
  dragged.reset();
  const WindowHandle handle = window->handle_;
  window->context_.events->Add([handle, bar, at](NativeEvents& native) {
    native.Scroll(handle, bar, ScrollRequest::ThumbPosition, at);
    native.Scroll(handle, bar, ScrollRequest::EndScroll, at);
  });
  return FALSE;
}

// --- The caret ---------------------------------------------------------------------------------

void DesktopWindow::SetCaret(std::optional<CaretState> caret) {
  const bool moved = !caret_ || !caret || caret_->position != caret->position ||
                     caret_->visible != caret->visible || caret_->shown != caret->shown;
  caret_ = caret;
  if (moved) RestartBlink();
  ShowCaret();
}

void DesktopWindow::ShowCaret() {
  if (!caret_ || !caret_->visible) {
    screen_->SetCaret(std::nullopt, false);
    return;
  }
  Point at = caret_->position;
  // While text is composed the caret stands at the composition's own cursor.
  const std::vector<CompositionCell>& composition = screen_->Composition();
  if (!composition.empty()) {
    const auto cursor = static_cast<std::size_t>(std::max(compositionCursor_, 0));
    if (cursor < composition.size()) {
      at = {composition[cursor].area.left, composition[cursor].area.top};
    } else {
      at = {composition.back().area.right, composition.back().area.top};
    }
  }
  screen_->SetCaret(Rect{at.x, at.y, at.x + caret_->size.width, at.y + caret_->size.height},
                    caretLit_);
}

void DesktopWindow::RestartBlink() {
  StopBlink();
  caretLit_ = true;
  blinkSince_ = g_get_monotonic_time();
  if (caret_ && caret_->visible && context_.blink.blinks) {
    blinkTimer_ = g_timeout_add(static_cast<guint>(context_.blink.onMs), Blink, this);
  }
}

void DesktopWindow::StopBlink() {
  if (blinkTimer_ != 0) g_source_remove(blinkTimer_);
  blinkTimer_ = 0;
}

gboolean DesktopWindow::Blink(gpointer data) {
  auto* window = static_cast<DesktopWindow*>(data);
  const CaretBlink& blink = window->context_.blink;
  window->blinkTimer_ = 0;
  // After a while without keys the caret stays on, as the desktop's own fields do.
  if ((g_get_monotonic_time() - window->blinkSince_) / 1000 >= blink.timeoutMs) {
    window->caretLit_ = true;
    window->ShowCaret();
    return G_SOURCE_REMOVE;
  }
  window->caretLit_ = !window->caretLit_;
  window->ShowCaret();
  window->blinkTimer_ = g_timeout_add(
      static_cast<guint>(window->caretLit_ ? blink.onMs : blink.offMs), Blink, window);
  return G_SOURCE_REMOVE;
}

}  // namespace tavorix::platform::desktop
