#include "screen/ScreenRendering.h"

namespace tavorix {

namespace {

constexpr const char* kCopyMenuTitle = "\x83\x52\x83\x73\x81\x5b\x28\x26\x59\x29";  // コピー(&Y)
constexpr const char* kCopyTextItem =
    "\x83\x65\x83\x4c\x83\x58\x83\x67\x28\x26\x54\x29";  // テキスト(&T)
// テキスト/グラフィック(&M)
constexpr const char* kCopyPictureItem =
    "\x83\x65\x83\x4c\x83\x58\x83\x67\x2f\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e\x28\x26"
    "\x4d\x29";

}  // namespace

void AddCopyMenu(platform::WindowHandle window) {
  platform::Platform& platform = platform::ThePlatform();
  // The picture copy cannot be chosen where the clipboard holds text only.
  const bool noPictures = !platform.ClipboardTakesPictures();
  platform::Menu& menu = platform.SystemMenu(window);
  menu.items.push_back({kCopyMenuSeparator, "", true, false, {}});
  menu.items.push_back({kCopyMenu, "", false, false, {}});
  // The empty item becomes the copy submenu.
  for (platform::MenuItem& item : menu.items) {
    if (item.command != kCopyMenu || item.separator) continue;
    item.text = kCopyMenuTitle;
    item.submenu = {{kCopyText, kCopyTextItem, false, false, {}},
                    {kCopyPicture, kCopyPictureItem, false, noPictures, {}}};
  }
}

}  // namespace tavorix
