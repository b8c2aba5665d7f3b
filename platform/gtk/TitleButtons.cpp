/*
 * Builds a row of title bar buttons from a comma-separated list of names and draws their marks.
 * Each button has one heap record, its window and its action, that both its drawing and its click
 * handler read. Whether the window is maximised is not stored: GTK is asked at each drawing and
 * click, and a state event redraws the maximise mark.
 */
#include "platform/gtk/TitleButtons.h"

#include <string>

namespace tavorix::platform::desktop {

namespace {

constexpr int kMarkSize = 16;

enum class Action { Minimize, Maximize, Close };

struct TitleButton {
  GtkWidget* toplevel;
  Action action;
};

bool Maximized(GtkWidget* toplevel) {
  return gtk_window_is_maximized(GTK_WINDOW(toplevel)) != FALSE;
}

// The button's mark in a square of kMarkSize pixels, in the colour of the button's text.
gboolean DrawMark(GtkWidget* mark, cairo_t* cr, gpointer data) {
  const auto* button = static_cast<const TitleButton*>(data);
  // The mark sits inside the button, so the colour comes from the parent's style in its current
  // state.
  GtkStyleContext* style = gtk_widget_get_style_context(gtk_widget_get_parent(mark));
  GdkRGBA ink{};
  gtk_style_context_get_color(style, gtk_style_context_get_state(style), &ink);
  gdk_cairo_set_source_rgba(cr, &ink);
  const double x = (gtk_widget_get_allocated_width(mark) - kMarkSize) / 2.0;
  const double y = (gtk_widget_get_allocated_height(mark) - kMarkSize) / 2.0;
  cairo_translate(cr, x, y);
  switch (button->action) {
    case Action::Minimize:
      cairo_rectangle(cr, 4, 10, 8, 2);
      cairo_fill(cr);
      break;
    case Action::Maximize:
      cairo_set_line_width(cr, 1);
      if (Maximized(button->toplevel)) {
        // Restore: a smaller window in front of another.
        cairo_rectangle(cr, 6.5, 3.5, 6, 6);
        cairo_stroke(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // Clears what the back window's outline left under the front one. The front outline,
        // stroked from 3.5 to 9.5 across and 6.5 to 12.5 down, reaches 3 to 10 and 6 to 13, which
        // is this 7 by 7 square.
        cairo_rectangle(cr, 3, 6, 7, 7);
        cairo_fill(cr);
        // Without this the front outline would clear pixels too.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        gdk_cairo_set_source_rgba(cr, &ink);
        cairo_rectangle(cr, 3.5, 6.5, 6, 6);
        cairo_stroke(cr);
      } else {
        cairo_rectangle(cr, 4.5, 4.5, 7, 7);
        cairo_stroke(cr);
      }
      break;
    case Action::Close:
      cairo_set_line_width(cr, 1.5);
      cairo_move_to(cr, 4.5, 4.5);
      cairo_line_to(cr, 11.5, 11.5);
      cairo_move_to(cr, 11.5, 4.5);
      cairo_line_to(cr, 4.5, 11.5);
      cairo_stroke(cr);
      break;
  }
  return TRUE;
}

void Clicked(GtkButton* /*widget*/, gpointer data) {
  const auto* button = static_cast<const TitleButton*>(data);
  GtkWindow* window = GTK_WINDOW(button->toplevel);
  switch (button->action) {
    case Action::Minimize: gtk_window_iconify(window); break;
    case Action::Maximize:
      if (Maximized(button->toplevel)) {
        gtk_window_unmaximize(window);
      } else {
        gtk_window_maximize(window);
      }
      break;
    case Action::Close: gtk_window_close(window); break;
  }
}

// The maximise button's mark follows the window's state.
gboolean StateChanged(GtkWidget* /*toplevel*/, GdkEventWindowState* event, gpointer mark) {
  if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) != 0) {
    gtk_widget_queue_draw(GTK_WIDGET(mark));
  }
  return FALSE;
}

void Free(gpointer data, GClosure* /*closure*/) {
  delete static_cast<TitleButton*>(data);
}

GtkWidget* NewButton(GtkWidget* toplevel, Action action, const char* name) {
  GtkWidget* button = gtk_button_new();
  gtk_widget_set_can_focus(button, FALSE);
  gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
  GtkStyleContext* style = gtk_widget_get_style_context(button);
  gtk_style_context_add_class(style, "titlebutton");
  gtk_style_context_add_class(style, name);
  GtkWidget* mark = gtk_drawing_area_new();
  gtk_widget_set_size_request(mark, kMarkSize, kMarkSize);
  gtk_container_add(GTK_CONTAINER(button), mark);
  auto* data = new TitleButton{toplevel, action};
  // The draw handler's closure owns the record and frees it through Free; the click handler below
  // only borrows it.
  g_signal_connect_data(mark, "draw", G_CALLBACK(DrawMark), data, Free, GConnectFlags{});
  g_signal_connect(button, "clicked", G_CALLBACK(Clicked), data);
  if (action == Action::Maximize) {
    // Tied to the mark as well as the window: the handler goes when the mark does, even if the
    // window lives on.
    g_signal_connect_object(toplevel, "window-state-event", G_CALLBACK(StateChanged), mark,
                            GConnectFlags{});
  }
  return button;
}

}  // namespace

void PackTitleButtons(GtkWidget* bar, GtkWidget* toplevel, std::string_view layout) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  while (!layout.empty()) {
    const std::size_t comma = layout.find(',');
    const std::string name(layout.substr(0, comma));
    // At the last name find gives npos, and npos + 1 would wrap to 0 and leave the list as it was,
    // looping for ever. "minimize,close" is cut at 8, leaving "close", then nothing.
    layout = comma == std::string_view::npos ? std::string_view() : layout.substr(comma + 1);
    GtkWidget* button = nullptr;
    if (name == "minimize") button = NewButton(toplevel, Action::Minimize, "minimize");
    if (name == "maximize") button = NewButton(toplevel, Action::Maximize, "maximize");
    if (name == "close") button = NewButton(toplevel, Action::Close, "close");
    if (button != nullptr) gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  }
  // Packed as one box, since a header bar sets items packed at its end from right to left, which
  // would reverse the order.
  gtk_header_bar_pack_end(GTK_HEADER_BAR(bar), box);
}

}  // namespace tavorix::platform::desktop
