/*
 * Shows message boxes and a help viewer as GTK windows, with their code page 932 texts converted
 * to UTF-8. MessageBox runs a box until it is answered; after a Help answer the box stays open and
 * is kept, so that the same request, made again, continues in it. The single viewer is built by
 * the first ShowHelpTopic and refilled by later ones. Whichever way it is destroyed, ViewerGone
 * clears the pointers to it, and the next topic builds a new one.
 */
#include "platform/gtk/DesktopDialogs.h"

#include "platform/gtk/GtkTexts.h"
#include "platform/gtk/SystemMenuPopup.h"
#include "platform/gtk/TextConversion.h"
#include "platform/gtk/ToolkitFloatState.h"

namespace tavorix::platform::desktop {

namespace {

// Positive, because GTK's own response ids, such as OK and the close box, are negative.
constexpr gint kHelpResponse = 1;
constexpr int kViewerWidth = 560;
constexpr int kViewerHeight = 420;
constexpr int kViewerMargin = 12;

GtkMessageType TypeOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return GTK_MESSAGE_ERROR;
    case MessageIcon::Exclamation: return GTK_MESSAGE_WARNING;
    case MessageIcon::Information: return GTK_MESSAGE_INFO;
    case MessageIcon::None: break;
  }
  return GTK_MESSAGE_OTHER;
}

// A difference in any of these fields makes MessageBox build a new box instead of reusing the kept
// one.
bool SameBox(const MessageBoxRequest& a, const MessageBoxRequest& b) {
  return a.owner == b.owner && a.title == b.title && a.text == b.text && a.icon == b.icon &&
         a.buttons == b.buttons;
}

}  // namespace

std::string BoxText(std::string_view cp932, TextConversion& conversion) {
  std::string text;
  for (const char c : conversion.ToUtf8(cp932)) {
    if (c != '\r') text += c;
  }
  // Blank lines are trimmed at both ends but kept inside: "\nA\n\nB\n" becomes "A\n\nB". Text of
  // line feeds alone gives an empty string, so the search from the end below always finds a
  // character.
  const std::size_t first = text.find_first_not_of('\n');
  if (first == std::string::npos) return {};
  text.erase(0, first);
  text.erase(text.find_last_not_of('\n') + 1);
  return text;
}

DesktopDialogs::~DesktopDialogs() {
  DropKeptBox();
  // This runs ViewerGone on this object, whose members are still alive in the destructor's body.
  if (viewer_ != nullptr) gtk_widget_destroy(viewer_);
}

void DesktopDialogs::Beep() {
  gdk_display_beep(gdk_display_get_default());
}

GtkWidget* DesktopDialogs::NewBox(const MessageBoxRequest& request) {
  GtkWindow* owner = toplevels_(request.owner);
  // The text is passed as an argument to "%s", so a percent sign in it is not read as a format.
  GtkWidget* box = gtk_message_dialog_new(
      owner, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      TypeOf(request.icon), GTK_BUTTONS_NONE, "%s", BoxText(request.text, conversion_).c_str());
  const std::string title = conversion_.ToUtf8(request.title);
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  // The title in a bar of the box's own, so that it shows also where no window manager
  // decorates windows; its close box answers as OK does.
  GtkWidget* bar = gtk_header_bar_new();
  gtk_header_bar_set_title(GTK_HEADER_BAR(bar), title.c_str());
  gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
  // GTK wants a title bar of one's own in place before the window is realized, so it is set before
  // gtk_dialog_run shows the box.
  gtk_window_set_titlebar(GTK_WINDOW(box), bar);
  gtk_widget_show(bar);
  const auto button = [&](const char* cp932) { return MnemonicLabel(conversion_.ToUtf8(cp932)); };
  gtk_dialog_add_button(GTK_DIALOG(box), button(texts::kMessageBoxOkButton).c_str(),
                        GTK_RESPONSE_OK);
  if (request.buttons == MessageButtons::OkHelp) {
    gtk_dialog_add_button(GTK_DIALOG(box), button(texts::kMessageBoxHelpButton).c_str(),
                          kHelpResponse);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  if (owner == nullptr) gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  return box;
}

void DesktopDialogs::DropKeptBox() {
  if (kept_ != nullptr) gtk_widget_destroy(kept_);
  kept_ = nullptr;
  keptRequest_.reset();
}

MessageBoxResult DesktopDialogs::MessageBox(const MessageBoxRequest& request) {
  GtkWidget* box = nullptr;
  if (kept_ != nullptr && keptRequest_ && SameBox(*keptRequest_, request)) {
    // The box leaves kept_ before it runs: gtk_dialog_run turns a nested event loop, and a
    // MessageBox call made from there must neither take this box nor destroy it.
    box = kept_;
    kept_ = nullptr;
    keptRequest_.reset();
  } else {
    DropKeptBox();
    box = NewBox(request);
  }
  // The lambda limits the ToolkitFloatState to the dialog's run; it is gone before the response is
  // acted on.
  const gint response = [box] {
    const ToolkitFloatState toolkit;
    return gtk_dialog_run(GTK_DIALOG(box));
  }();
  if (response == kHelpResponse) {
    kept_ = box;
    keptRequest_ = request;
    return MessageBoxResult::Help;
  }
  // Every response other than Help ends here, the close box's included.
  gtk_widget_destroy(box);
  return MessageBoxResult::Ok;
}

bool DesktopDialogs::ShowHelpTopic(WindowHandle owner, const HelpTopic& topic) {
  if (viewer_ == nullptr) {
    viewer_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // A group of its own: a message box that waits keeps the viewer usable.
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(viewer_));
    // The window holds the group from here on.
    g_object_unref(group);
    gtk_window_set_default_size(GTK_WINDOW(viewer_), kViewerWidth, kViewerHeight);
    // A title bar of its own, as the main window has: the title and the close box show on every
    // desktop, also where no window manager decorates windows.
    viewerBar_ = gtk_header_bar_new();
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(viewerBar_), TRUE);
    gtk_window_set_titlebar(GTK_WINDOW(viewer_), viewerBar_);
    gtk_widget_show(viewerBar_);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), kViewerMargin);
    gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), kViewerMargin);
    gtk_text_view_set_top_margin(GTK_TEXT_VIEW(view), kViewerMargin);
    gtk_text_view_set_bottom_margin(GTK_TEXT_VIEW(view), kViewerMargin);
    // The buffer belongs to the text view, so this pointer is good only while the viewer exists.
    viewerText_ = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    gtk_text_buffer_create_tag(viewerText_, "title", "weight", PANGO_WEIGHT_BOLD, "scale",
                               PANGO_SCALE_LARGE, "pixels-below-lines", kViewerMargin, nullptr);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    gtk_container_add(GTK_CONTAINER(viewer_), scrolled);
    g_signal_connect(viewer_, "destroy", G_CALLBACK(ViewerGone), this);
    g_signal_connect(viewer_, "key-press-event", G_CALLBACK(ViewerKey), nullptr);
    gtk_widget_show_all(scrolled);
  }
  // Without a window for the owner, the viewer keeps the parent it had, if any.
  if (GtkWindow* window = toplevels_(owner)) {
    gtk_window_set_transient_for(GTK_WINDOW(viewer_), window);
    gtk_window_set_position(GTK_WINDOW(viewer_), GTK_WIN_POS_CENTER_ON_PARENT);
  }
  const std::string title = conversion_.ToUtf8(topic.title);
  gtk_window_set_title(GTK_WINDOW(viewer_), title.c_str());
  gtk_header_bar_set_title(GTK_HEADER_BAR(viewerBar_), title.c_str());
  // The old topic goes first, and the end is looked up only afterwards, since changing a buffer's
  // text invalidates its iterators. The "title" tag lives in the buffer's tag table and survives
  // the emptying.
  gtk_text_buffer_set_text(viewerText_, "", 0);
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(viewerText_, &end);
  gtk_text_buffer_insert_with_tags_by_name(viewerText_, &end, title.c_str(),
                                           static_cast<gint>(title.size()), "title", nullptr);
  // The leading line feed ends the title's paragraph, so the topic starts on a line of its own,
  // outside the bold tag.
  const std::string text = "\n" + BoxText(topic.text, conversion_);
  gtk_text_buffer_get_end_iter(viewerText_, &end);
  gtk_text_buffer_insert(viewerText_, &end, text.c_str(), static_cast<gint>(text.size()));
  viewerFile_ = topic.file;
  gtk_window_present(GTK_WINDOW(viewer_));
  return true;
}

// Closes the viewer only while it shows a topic of that file; a topic since shown from another
// file stays open. ViewerGone resets the members during the destroy call.
void DesktopDialogs::CloseHelp(WindowHandle /*owner*/, const std::string& file) {
  if (viewer_ != nullptr && file == viewerFile_) gtk_widget_destroy(viewer_);
}

void DesktopDialogs::ViewerGone(GtkWidget* /*viewer*/, gpointer data) {
  auto* dialogs = static_cast<DesktopDialogs*>(data);
  dialogs->viewer_ = nullptr;
  dialogs->viewerText_ = nullptr;
  dialogs->viewerBar_ = nullptr;
  dialogs->viewerFile_.clear();
}

gboolean DesktopDialogs::ViewerKey(GtkWidget* viewer, GdkEventKey* event, gpointer /*unused*/) {
  // FALSE passes other keys on to GTK, so that scrolling and selecting still work.
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  gtk_window_close(GTK_WINDOW(viewer));
  return TRUE;
}

}  // namespace tavorix::platform::desktop
