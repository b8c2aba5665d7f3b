// A GTK 3 window for the tests of the display support. It takes typed text only through GTK's
// input-method context and prints what it gets, one line each: "focus", "preedit TEXT" as the
// composition changes, "commit TEXT", and "key NAME" for keys that the input method does not take.
// The PNG files named on its command line become its icons.
#include <gtk/gtk.h>
#include <stdio.h>

static GtkIMContext* context;

static void Say(const char* what, const char* text) {
  printf("%s%s%s\n", what, text[0] != '\0' ? " " : "", text);
  fflush(stdout);
}

static void Committed(GtkIMContext* from, const char* text, gpointer unused) {
  (void)from;
  (void)unused;
  Say("commit", text);
}

static void CompositionChanged(GtkIMContext* from, gpointer unused) {
  (void)unused;
  char* text = NULL;
  gtk_im_context_get_preedit_string(from, &text, NULL, NULL);
  Say("preedit", text);
  g_free(text);
}

static gboolean KeyEvent(GtkWidget* window, GdkEventKey* key, gpointer unused) {
  (void)window;
  (void)unused;
  if (gtk_im_context_filter_keypress(context, key)) return TRUE;
  if (key->type == GDK_KEY_PRESS) Say("key", gdk_keyval_name(key->keyval));
  return TRUE;
}

static gboolean FocusChanged(GtkWidget* window, GdkEventFocus* focus, gpointer unused) {
  (void)window;
  (void)unused;
  if (focus->in) {
    gtk_im_context_focus_in(context);
    Say("focus", "");
  } else {
    gtk_im_context_focus_out(context);
  }
  return FALSE;
}

static void Realized(GtkWidget* window, gpointer unused) {
  (void)unused;
  gtk_im_context_set_client_window(context, gtk_widget_get_window(window));
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "ProbeWindow");
  GList* icons = NULL;
  for (int i = 1; i < argc; ++i) {
    GdkPixbuf* icon = gdk_pixbuf_new_from_file(argv[i], NULL);
    if (icon != NULL) icons = g_list_append(icons, icon);
  }
  gtk_window_set_icon_list(GTK_WINDOW(window), icons);
  g_list_free_full(icons, g_object_unref);
  gtk_window_set_default_size(GTK_WINDOW(window), 320, 120);
  context = gtk_im_multicontext_new();
  g_signal_connect(context, "commit", G_CALLBACK(Committed), NULL);
  g_signal_connect(context, "preedit-changed", G_CALLBACK(CompositionChanged), NULL);
  g_signal_connect(window, "realize", G_CALLBACK(Realized), NULL);
  g_signal_connect(window, "key-press-event", G_CALLBACK(KeyEvent), NULL);
  g_signal_connect(window, "key-release-event", G_CALLBACK(KeyEvent), NULL);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(FocusChanged), NULL);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(FocusChanged), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(context);
  return 0;
}
