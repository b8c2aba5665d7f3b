#include "screen/ScreenRendering.h"

#include "screen/ScreenTexts.h"

namespace tavorix {

void AddCopyMenu(platform::WindowHandle window) {
  platform::Platform& platform = platform::ThePlatform();
  // The picture copy cannot be chosen where the clipboard holds text only.
  const bool noPictures = !platform.Clipboard().TakesPictures();
  platform::Menu& menu = platform.Frame().SystemMenu(window);
  menu.items.push_back({kCopyMenuSeparator, "", true, false, {}});
  menu.items.push_back({kCopyMenu, "", false, false, {}});
  // The empty item becomes the copy submenu.
  for (platform::MenuItem& item : menu.items) {
    if (item.command != kCopyMenu || item.separator) continue;
    item.text = texts::kCopyMenuTitle;
    item.submenu = {{kCopyText, texts::kCopyMenuText, false, false, {}},
                    {kCopyPicture, texts::kCopyMenuPicture, false, noPictures, {}}};
  }
}

}  // namespace tavorix
