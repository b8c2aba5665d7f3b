// What the desktop shows on the program's behalf: the bell, message boxes as modal dialogs with OK
// and Help, and the help viewer, a window of its own that shows one topic of a help file.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/Backend.h"

namespace tavorix::platform::desktop {

class TextConversion;

class DesktopDialogs final : public DialogBackend {
 public:
  using ToplevelOf = std::function<GtkWindow*(WindowHandle)>;

  DesktopDialogs(TextConversion& conversion, ToplevelOf toplevels)
      : conversion_(conversion), toplevels_(std::move(toplevels)) {}
  ~DesktopDialogs() override;

  void Beep() override;
  // The box stays on the screen while its Help button is answered: the same box is asked again.
  MessageBoxResult MessageBox(const MessageBoxRequest& request) override;
  bool ShowHelpTopic(WindowHandle owner, const HelpTopic& topic) override;
  void CloseHelp(WindowHandle owner, const std::string& file) override;

  // The open help viewer, for tests and for the box; nullptr when none is open.
  GtkWidget* HelpViewer() const { return viewer_; }

 private:
  GtkWidget* NewBox(const MessageBoxRequest& request);
  void DropKeptBox();
  static void ViewerGone(GtkWidget* viewer, gpointer dialogs);
  static gboolean ViewerKey(GtkWidget* viewer, GdkEventKey* event, gpointer unused);

  TextConversion& conversion_;
  ToplevelOf toplevels_;
  GtkWidget* kept_ = nullptr;  // a box whose Help button was pressed
  std::optional<MessageBoxRequest> keptRequest_;
  GtkWidget* viewer_ = nullptr;
  GtkTextBuffer* viewerText_ = nullptr;
  GtkWidget* viewerBar_ = nullptr;  // its title bar
  std::string viewerFile_;
};

// A message box's text for the desktop: UTF-8, its lines ended by line feeds, no empty lines
// before or after it.
std::string BoxText(std::string_view cp932, TextConversion& conversion);

}  // namespace tavorix::platform::desktop
