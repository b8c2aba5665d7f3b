// The smallest GTK 3 program that shows a line of Japanese text: one window, the size of the
// Tavorix4 grid, with one label in the grid's font. It is the reference that the desktop window's
// time to first paint and memory are measured against (scripts/measure-window.sh).
//
// First paint: when TAVORIX4_FIRST_PAINT_FD names a descriptor, the program writes one line to it
// once its first frame is on the X server (after the frame clock's paint phase and a round trip),
// and closes it. The measuring script takes the time at which that line arrives.
#include <gtk/gtk.h>
#include <stdlib.h>
#include <unistd.h>

static int firstPaintFd = -1;

static void ReportFirstPaint(GdkFrameClock* clock, gpointer window) {
  g_signal_handlers_disconnect_by_func(clock, G_CALLBACK(ReportFirstPaint), window);
  gdk_display_sync(gtk_widget_get_display(GTK_WIDGET(window)));
  static const char kLine[] = "painted\n";
  if (write(firstPaintFd, kLine, sizeof kLine - 1) < 0) g_warning("first paint not reported");
  close(firstPaintFd);
  firstPaintFd = -1;
}

// Runs once, at the first draw: the report follows at the end of that frame.
static gboolean WatchFirstFrame(GtkWidget* window, cairo_t* cairo, gpointer unused) {
  (void)cairo;
  (void)unused;
  g_signal_handlers_disconnect_by_func(window, G_CALLBACK(WatchFirstFrame), NULL);
  g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(ReportFirstPaint),
                   window);
  return FALSE;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "MinimalLabelWindow");
  gtk_window_set_default_size(GTK_WINDOW(window), 640, 408);
  GtkWidget* label = gtk_label_new(NULL);
  gtk_label_set_markup(GTK_LABEL(label),
                       "<span font_desc=\"IPAGothic 16px\">"
                       "男性の名前を入力してください ： </span>");
  gtk_container_add(GTK_CONTAINER(window), label);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  const char* fd = getenv("TAVORIX4_FIRST_PAINT_FD");
  if (fd != NULL && *fd != '\0') {
    firstPaintFd = atoi(fd);
    g_signal_connect_after(window, "draw", G_CALLBACK(WatchFirstFrame), NULL);
  }
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
