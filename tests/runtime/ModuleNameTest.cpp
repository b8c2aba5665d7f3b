#include "runtime/ModuleName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/LocaleText.h"

namespace tavorix {
namespace {

struct NameCase {
  std::string path;
  std::string name;
};

TEST(ModuleNameTest, TakesTheFilePartUpToItsFirstDot) {
  const NameCase cases[] = {
      {"/usr/local/bin/Tavorix4", "Tavorix4"},
      {"C:\\Program Files\\Tavorix4.EXE", "Tavorix4"},
      {"/opt/v1.2.d/a.b.exe", "a"},  // dots in the directory do not count
      {"D:a.b.exe", "a"},            // a drive colon separates too
      {"/tmp/\x83\x5C\x83\x74\x83\x67.exe",
       "\x83\x5C\x83\x74\x83\x67"},  // trail byte 0x5C is no "\"
      {"/tmp/x\\y/z", "z"},
      {"/tmp/dir/", ""},
      {"plain", "plain"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(ModuleNameFromPath(c.path), c.name) << c.path;
}

TEST(ModuleNameTest, DeepDirectoriesDoNotCutTheName) {
  const std::string deep = "/" + std::string(300, 'd') + "/Tavorix4";
  EXPECT_EQ(ModuleNameFromPath(deep), "Tavorix4");
}

TEST(ModuleNameTest, LongNamesStopAt127BytesWithoutSplittingACharacter) {
  EXPECT_EQ(ModuleNameFromPath("/" + std::string(200, 'n')), std::string(127, 'n'));
  std::string kana;
  for (int i = 0; i < 70; ++i) kana += "\x82\xA0";  // あ × 70 = 140 bytes
  const std::string name = ModuleNameFromPath("/x/" + kana);
  EXPECT_EQ(name.size(), 126u);
  EXPECT_EQ(name, kana.substr(0, 126));
}

TEST(ModuleNameTest, LocalePathsAreConvertedToCodePage932) {
#ifndef _WIN32  // where the locale's text is UTF-8 whatever the locale
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
#endif
  EXPECT_EQ(platform::LocaleToCp932("/home/太郎/たろう.exe"),
            "/home/\x91\xBE\x98\x59/\x82\xBD\x82\xEB\x82\xA4.exe");
  EXPECT_EQ(platform::LocaleToCp932("a\u20ACb"), "a?b");  // no code page 932 form
  EXPECT_EQ(platform::Cp932ToLocale("\x82\xBD\x82\xEB\x82\xA4 x"), "たろう x");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace tavorix
