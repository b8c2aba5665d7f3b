/*
 * Looks up an alert text by table and kind and shows it in a message box with a stop icon and an
 * OK button. The table also picks the owner: the main window for A, the active window for B.
 */
#include "base/SystemAlert.h"

#include <array>
#include <span>
#include <string>

#include "base/BaseTexts.h"
#include "base/MainWindow.h"
#include "base/StartupState.h"
#include "platform/Platform.h"

namespace tavorix {

namespace {

// The texts indexed by kind; kind 0 is the empty text.
constexpr std::array<std::string_view, 7> kTableA = {
    "",
    texts::kAlertOutOfMemory,
    texts::kAlertSystemFault,
    texts::kAlertNoWindow,
    texts::kAlertNoDeviceContext,
    texts::kAlertNoPicture,
    texts::kAlertNoResource,
};

// Kind 3 is the clipboard here but the missing window in table A.
constexpr std::array<std::string_view, 4> kTableB = {
    "",
    texts::kAlertOutOfMemory,
    texts::kAlertSystemFault,
    texts::kAlertNoClipboard,
};

}  // namespace

std::string_view SystemAlertText(AlertTable table, int kind) {
  const std::span<const std::string_view> texts = table == AlertTable::A
                                                      ? std::span<const std::string_view>(kTableA)
                                                      : std::span<const std::string_view>(kTableB);
  // Kind 4 is valid in table A with 7 texts, but past the end of B with 4, and gives an empty
  // text.
  if (kind < 0 || static_cast<std::size_t>(kind) >= texts.size()) return {};
  return texts[static_cast<std::size_t>(kind)];
}

void ShowSystemAlert(AlertTable table, int kind) {
  platform::Platform& platform = platform::ThePlatform();
  platform::WindowHandle owner = table == AlertTable::A ? MainWindow() : ActiveWindow();
  // The stored handle can outlive its window; the box then gets owner 0.
  if (!platform.Windows().IsWindow(owner)) owner = 0;
  platform.Dialogs().MessageBox({owner, MessageBoxTitle(),
                                 std::string(SystemAlertText(table, kind)),
                                 platform::MessageIcon::Stop, platform::MessageButtons::Ok});
}

}  // namespace tavorix
