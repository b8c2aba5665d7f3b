#include "base/SystemAlert.h"

#include <array>
#include <span>
#include <string>

#include "base/MainWindow.h"
#include "base/StartupState.h"
#include "platform/Platform.h"

namespace tavorix {

namespace {

// Code page 932 texts, indexed by kind; kind 0 is the empty text.
constexpr std::array<std::string_view, 7> kTableA = {
    "",
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1",  // メモリが足りません
    "\x83\x56\x83\x58\x83\x65\x83\x80\x82\xc9\x88\xd9\x8f\xed\x82\xaa\x82\xa0\x82\xe8\x82\xdc"
    "\x82\xb7",  // システムに異常があります
    "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xf0\x83\x49\x81\x5b\x83\x76\x83\x93\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1",  // ウィンドウをオープンできません
    "\x83\x66\x83\x6f\x83\x43\x83\x58\x83\x52\x83\x93\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xf0"
    "\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1",  // デバイスコンテキストを作成できません
    "\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e\x83\x72\x83\x62\x83\x67\x83\x7d\x83\x62"
    "\x83\x76\x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1",  // グラフィックビットマップを作成できません
    "\x83\x8a\x83\x5c\x81\x5b\x83\x58\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1",  // リソースが見つかりません
};

constexpr std::array<std::string_view, 4> kTableB = {
    "", kTableA[1], kTableA[2],
    "\x83\x4e\x83\x8a\x83\x62\x83\x76\x83\x7b\x81\x5b\x83\x68\x82\xf0\x83\x49\x81\x5b\x83\x76"
    "\x83\x93\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1",  // クリップボードをオープンできません
};

}  // namespace

std::string_view SystemAlertText(AlertTable table, int kind) {
  const std::span<const std::string_view> texts = table == AlertTable::A
                                                      ? std::span<const std::string_view>(kTableA)
                                                      : std::span<const std::string_view>(kTableB);
  if (kind < 0 || static_cast<std::size_t>(kind) >= texts.size()) return {};
  return texts[static_cast<std::size_t>(kind)];
}

void ShowSystemAlert(AlertTable table, int kind) {
  platform::Platform& platform = platform::ThePlatform();
  platform::WindowHandle owner = table == AlertTable::A ? MainWindow() : ActiveWindow();
  if (!platform.IsWindow(owner)) owner = 0;
  platform.MessageBox({owner, MessageBoxTitle(), std::string(SystemAlertText(table, kind)),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok});
}

}  // namespace tavorix
