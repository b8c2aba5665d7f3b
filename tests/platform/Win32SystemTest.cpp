// The operating system's side of the platform on Windows, run under Wine: the registry as the
// settings store, the locale's text (UTF-8 there) and code page 932 named explicitly, paths with
// Japanese characters, and standard input read by a deadline, a line that is not UTF-8 in the
// system's ANSI code page.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"
#include "platform/FileContents.h"
#include "platform/InputStream.h"
#include "platform/LocaleText.h"
#include "platform/UserSettings.h"
#include "platform/Utf8ToCp932.h"
#include "platform/headless/StdinEvents.h"
#include "runtime/ErrorText.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix::platform {
namespace {

constexpr char kKey[] = "Software\\Valdorn\\Q-VESTA\\V4.1\\Env";

class Win32SystemTest : public ::testing::Test {
 protected:
  testing::TemporaryConfigHome home_;
};

TEST_F(Win32SystemTest, SettingsAreRegistryValuesOfTheCurrentUser) {
  EXPECT_FALSE(ReadUserSetting(kKey, "Qvesta"));
  const std::string directory = "C:\\プログラム\\Tavorix4\\";
  ASSERT_TRUE(WriteUserSetting(kKey, "Qvesta", directory));
  EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), directory);
  EXPECT_EQ(ReadUserSetting("software\\valdorn\\q-vesta\\v4.1\\env", "QVESTA"), directory);
  // What the registry holds is the wide string, as any other program reads it.
  wchar_t stored[64] = {};
  DWORD size = sizeof stored;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Valdorn\\Q-VESTA\\V4.1\\Env", L"Qvesta",
                         RRF_RT_REG_SZ, nullptr, stored, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(stored), L"C:\\プログラム\\Tavorix4\\");
  EXPECT_FALSE(ReadUserSetting(kKey, "Other"));
  EXPECT_FALSE(ReadUserSetting("Software\\Valdorn\\Other", "Qvesta"));
}

TEST_F(Win32SystemTest, TheMachinesValueStandsInForAMissingOneOfTheUser) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Valdorn\\Q-VESTA\\V4.1\\Env", 0,
                            nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const wchar_t machine[] = L"C:\\Program Files\\Tavorix4\\";
  RegSetValueExW(key, L"Qvesta", 0, REG_SZ, reinterpret_cast<const BYTE*>(machine), sizeof machine);
  RegCloseKey(key);
  EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), "C:\\Program Files\\Tavorix4\\");
  ASSERT_TRUE(WriteUserSetting(kKey, "Qvesta", "D:\\Own\\"));
  EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), "D:\\Own\\");
  const std::vector<SettingPlace> places = InspectUserSetting(kKey, "Qvesta");
  ASSERT_EQ(places.size(), 2u);
  EXPECT_TRUE(places[0].perUser);
  EXPECT_EQ(places[0].value, "D:\\Own\\");
  EXPECT_EQ(places[1].name, std::string("HKEY_LOCAL_MACHINE\\") + kKey);
  EXPECT_EQ(places[1].value, "C:\\Program Files\\Tavorix4\\");
}

TEST_F(Win32SystemTest, TheErrorTextLibraryIsLoadedFromTheRegisteredDirectory) {
  char buffer[258] = {};
  EXPECT_FALSE(FetchErrorText(5, buffer, sizeof buffer)) << "nothing registered";
  ASSERT_TRUE(WriteUserSetting(kKey, "Qvesta", TAVORIX4_BUILD_DIR "/"));
  ASSERT_TRUE(FetchErrorText(5, buffer, sizeof buffer));
  EXPECT_GT(std::strlen(buffer), 0u);
  EXPECT_FALSE(FetchErrorText(999, buffer, sizeof buffer));
  ASSERT_TRUE(WriteUserSetting(kKey, "Qvesta", "relative\\"));
  EXPECT_FALSE(FetchErrorText(5, buffer, sizeof buffer)) << "a relative directory is refused";
}

TEST_F(Win32SystemTest, ValuesOfOtherTypesAreTheirBytes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Valdorn\\Q-VESTA\\V4.1\\Env", 0, nullptr,
                            0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const BYTE bytes[] = {'C', ':', '\\', 0x82};
  RegSetValueExW(key, L"Qvesta", 0, REG_BINARY, bytes, sizeof bytes);
  RegCloseKey(key);
  EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), std::string("C:\\\x82"));
}

TEST_F(Win32SystemTest, LocaleTextIsUtf8WhateverTheSystemsCodePage) {
  const std::string cp932 = Utf8ToCp932("たろう ｶﾅ 漢字 ～").value();
  EXPECT_EQ(cp932, "\x82\xbd\x82\xeb\x82\xa4 \xb6\xc5 \x8a\xbf\x8e\x9a \x81\x60");
  EXPECT_EQ(Cp932ToLocale(cp932), "たろう ｶﾅ 漢字 ～");
  EXPECT_EQ(LocaleToCp932("たろう ｶﾅ 漢字 ～"), cp932);
  // The JIS wave dash is the same code page 932 character as the full-width tilde.
  EXPECT_EQ(LocaleCharacterToCp932("〜"), "\x81\x60");
  // No look-alike stands in for a character without a form: "é" is not "e".
  EXPECT_FALSE(LocaleCharacterToCp932("é"));
  EXPECT_FALSE(Utf8ToCp932("café"));
  EXPECT_EQ(LocaleToCp932("é😀a"), "??a");
  EXPECT_EQ(LocaleCharacterLength("あ"), 3u);
  EXPECT_EQ(LocaleCharacterLength(std::string_view("あ", 2)), 0u);
  EXPECT_EQ(LocaleCharacterLength("\xff"), std::nullopt);
  EXPECT_EQ(Cp932ToLocale("a\x82"), "a?");
}

TEST_F(Win32SystemTest, PathsWithJapaneseCharactersWork) {
  const std::filesystem::path file = home_.Path() / L"ヘルプ.txt";
  std::ofstream(file, std::ios::binary) << "contents";
  const std::u8string utf8 = file.u8string();
  const std::string path(utf8.begin(), utf8.end());
  EXPECT_EQ(ReadSmallFile(path, 100).bytes, "contents");
  EXPECT_EQ(ReadSmallFile(path, 7).problem, FileProblem::TooLarge);
  EXPECT_EQ(ReadSmallFile(path + ".missing", 100).problem, FileProblem::Missing);
  const std::u8string directory = home_.Path().u8string();
  EXPECT_EQ(ReadSmallFile(std::string(directory.begin(), directory.end()), 100).problem,
            FileProblem::NotRegularFile);
  EXPECT_EQ(std::filesystem::path(ExecutablePath()).filename(), "platform_tests.exe");
}

TEST_F(Win32SystemTest, StandardInputIsReadByADeadline) {
  HANDLE reading = nullptr, writing = nullptr;
  ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(reading), 0);
  ASSERT_GE(descriptor, 0);
  {
    InputStream stream(descriptor);
    std::string got;
    EXPECT_EQ(stream.Read(Deadline::After(50), got), InputStream::Result::Nothing);
    DWORD written = 0;
    WriteFile(writing, "ab", 2, &written, nullptr);
    EXPECT_EQ(stream.Read(Deadline::After(5000), got), InputStream::Result::Data);
    EXPECT_EQ(got, "ab");
    CloseHandle(writing);
    EXPECT_EQ(stream.Read(Deadline::After(5000), got), InputStream::Result::End);
    EXPECT_EQ(stream.Read(Deadline::Never(), got), InputStream::Result::End);
  }
  _close(descriptor);
}

// Each line is read in UTF-8 where it is valid UTF-8, else in the ANSI code page (1252 in the
// test's Wine prefix): ¢ and £ there are code page 932 characters, é has no form and beeps. A
// UTF-8 character cut off by the end of the input is still UTF-8 and beeps alone.
TEST_F(Win32SystemTest, APipeLineThatIsNotUtf8IsReadInTheAnsiCodePage) {
  ASSERT_EQ(GetACP(), 1252u);
  HANDLE reading = nullptr, writing = nullptr;
  ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(reading), 0);
  ASSERT_GE(descriptor, 0);
  const std::string input = "\xE3\x81\x9F\n\xA2x\xE9\xA3\r\n\xE3\x81";
  DWORD written = 0;
  WriteFile(writing, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  CloseHandle(writing);
  int beeps = 0;
  std::vector<std::string> typed;
  {
    StdinEvents events(descriptor, [&] { ++beeps; });
    for (int guard = 0; guard < 20; ++guard) {
      std::optional<NativeEvent> event = events.Wait(Deadline::After(5000));
      if (!event || event->kind == NativeEvent::Kind::Close) break;
      std::string bytes(1, static_cast<char>(event->code));
      while (std::optional<NativeEvent> more = events.Poll())
        bytes += static_cast<char>(more->code);
      typed.push_back(bytes);
    }
  }
  _close(descriptor);
  EXPECT_EQ(typed, (std::vector<std::string>{"\x82\xBD", "\r", "\x81\x91", "x", "\x81\x92", "\r"}));
  EXPECT_EQ(beeps, 2);
}

}  // namespace
}  // namespace tavorix::platform
