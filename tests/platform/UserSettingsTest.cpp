/*
 * Checks reading, writing and inspecting of user settings against real files in a temporary
 * configuration home. Settings get into a store either through WriteUserSetting or as raw bytes
 * through WriteFile, and are checked either through ReadUserSetting and InspectUserSetting or as
 * the raw bytes of ReadFile, so the file format is pinned as well as the round trip. Where a store
 * lies depends on HOME, XDG_CONFIG_HOME and XDG_CONFIG_DIRS, which belong to the whole process;
 * tests that change them do so before the calls they check.
 */
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/UserSettings.h"
#include "tests/support/OutsideFiles.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix::platform {
namespace {

constexpr std::string_view kKey = "Software\\Valdorn\\Q-VESTA\\V4.1\\Env";

// Gives the bytes as they lie on disk, with line ends untouched. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Replaces what the file held. The parent directories come first because ofstream creates none,
// and the temporary stream closes at the end of its statement, so the bytes are there for the next
// read.
void WriteFile(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

std::string EveryByte() {
  std::string bytes;
  // The counter is an int because no char reaches 256, so a char counter would never end the loop.
  // Byte 0 is among the results.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

class UserSettingsTest : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so no test finds a store that another one
  // left.
  testing::TemporaryConfigHome home_;
};

TEST_F(UserSettingsTest, MissingStoreKeyAndValueReadAsNothing) {
  EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), std::nullopt);
  ASSERT_TRUE(WriteUserSetting(kKey, "Qvesta", "/opt/tavorix4/"));
  EXPECT_EQ(ReadUserSetting(kKey, "Other"), std::nullopt);
  // This key is the leading part of kKey, which does hold the value: a key matches whole, never by
  // its beginning.
  EXPECT_EQ(ReadUserSetting("Software\\Valdorn", "Qvesta"), std::nullopt);
}

TEST_F(UserSettingsTest, OddKeysNamesAndValuesComeBackByteForByte) {
  struct Case {
    std::string key, name, value;
  };
  // Most cases use characters that the file format gives a meaning: brackets, equals signs,
  // comment signs, percent signs, line breaks, outer blanks and quotes. The empty value must come
  // back as an empty string, since an absent one compares unequal to it.
  const Case cases[] = {
      {std::string(kKey), "Qvesta", "/home/user/build/"},
      {"Key\\With]Bracket[s\\", "name", "value with = and [x] and % and #"},
      {"Key\\Lines", "multi", "first\nsecond\r\nthird\r"},
      {"Key\\Spaces ", " padded name ", "  two leading, two trailing  "},
      {"Key\\Delimiters", "=[#;%", ""},
      {"Key\\EmptyName", "", "the default value"},
      {"Key\\Bytes\x01\x7F\xFF", "all", EveryByte()},
      {"[", "#comment?", ";not a comment"},
      {"Key\\Quotes", "'name'", "\"quoted\""},
      {"Key\\Quotes", "single", "'single'"},
      {"Key\\Blanks", "\tblanks\t", "   "},
  };
  // All cases are written before the first is read, so a write that damaged an earlier entry would
  // show. Two of them share Key\Quotes and must stay apart by name.
  for (const Case& c : cases) ASSERT_TRUE(WriteUserSetting(c.key, c.name, c.value)) << c.key;
  for (const Case& c : cases) EXPECT_EQ(ReadUserSetting(c.key, c.name), c.value) << c.key;
}

TEST_F(UserSettingsTest, KeysAndNamesMatchWithoutRegardToCase) {
  ASSERT_TRUE(WriteUserSetting(kKey, "Qvesta", "/a/"));
  EXPECT_EQ(ReadUserSetting("software\\VALDORN\\q-vesta\\v4.1\\env", "QVESTA"), "/a/");
  // Another spelling of the same key and name must replace the value; if it added a second entry,
  // the first spelling could still read /a/.
  ASSERT_TRUE(WriteUserSetting("SOFTWARE\\Valdorn\\Q-VESTA\\V4.1\\ENV", "qvesta", "/b/"));
  EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), "/b/");
}

TEST_F(UserSettingsTest, WritingChangesOnlyItsOwnLine) {
  const std::string before =
      "# written by hand\r\n"
      "[Software\\First]\n"
      "Qvesta=/first/\n"
      "this line means nothing\n"
      "\n"
      "[Software\\Second]\n"
      "Qvesta=/second/\n"
      "Other=1\n";
  WriteFile(home_.StoreFile(), before);
  // Both keys hold a Qvesta, so the line to replace has to be found by key and name together.
  ASSERT_TRUE(WriteUserSetting("Software\\Second", "Qvesta", "/changed/"));
  ASSERT_TRUE(WriteUserSetting("Software\\First", "Added", "2"));
  ASSERT_TRUE(WriteUserSetting("Software\\Third", "Qvesta", "/third/"));
  // A new name goes right after the last value of its key, ahead of the meaningless line, and a
  // new key goes to the end after a blank line. The carriage return of the first line stays.
  EXPECT_EQ(ReadFile(home_.StoreFile()),
            "# written by hand\r\n"
            "[Software\\First]\n"
            "Qvesta=/first/\n"
            "Added=2\n"
            "this line means nothing\n"
            "\n"
            "[Software\\Second]\n"
            "Qvesta=/changed/\n"
            "Other=1\n"
            "\n"
            "[Software\\Third]\n"
            "Qvesta=/third/\n");
  EXPECT_EQ(ReadUserSetting("Software\\First", "Qvesta"), "/first/");
  EXPECT_EQ(ReadUserSetting("Software\\Second", "Other"), "1");
}

// The user's file kept elsewhere (a folder of dotfiles) and linked into place, readable by its
// owner alone: writing changes the file it links to, and the link and the file's permissions stay.
TEST_F(UserSettingsTest, WritingKeepsALinkedStoreAndItsPermissions) {
  // The file has a directory to itself, which lets the count at the end of the test show whether
  // writing left anything beside it.
  const std::filesystem::path kept = home_.Path() / "dotfiles" / "tavorix4-settings";
  WriteFile(kept, "# mine\n[Software\\Valdorn\\Q-VESTA\\V4.1\\Env]\nQvesta=/old/\n");
  std::filesystem::permissions(
      kept, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_directories(home_.StoreFile().parent_path());
  std::filesystem::create_symlink(kept, home_.StoreFile());
  ASSERT_TRUE(WriteUserSetting(kKey, "Qvesta", "/new/"));
  EXPECT_TRUE(std::filesystem::is_symlink(home_.StoreFile()));
  EXPECT_EQ(ReadFile(kept), "# mine\n[Software\\Valdorn\\Q-VESTA\\V4.1\\Env]\nQvesta=/new/\n");
  // status follows links, so these are the permissions of the file itself. A file newly created in
  // its place would get its permissions from the umask.
  EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // One entry means that no temporary or backup file remains next to the settings.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept.parent_path()), {}), 1);
}

TEST_F(UserSettingsTest, HandWrittenStoreWithCarriageReturnsAndEscapesIsRead) {
  // %2f becomes a slash, with lower-case digits accepted, while %zz and %4 are not a percent sign
  // with two hexadecimal digits and stay as written. The line without an equals sign is passed
  // over.
  WriteFile(home_.StoreFile(), "[A\\B]\r\nPath=/x%2fy/%zz%4\r\nNoEquals\r\n");
  EXPECT_EQ(ReadUserSetting("A\\B", "Path"), "/x/y/%zz%4");
}

TEST_F(UserSettingsTest, StoreLivesUnderHomeWhenNoConfigDirectoryIsNamed) {
  const char* oldHome = std::getenv("HOME");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative/dir"}) {
    if (xdg == nullptr) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", xdg, 1);
    }
    setenv("HOME", home_.Path().c_str(), 1);
    // The file of the first round is still there in the second, so each round writes a different
    // value and cannot pass on the old one.
    const std::string value = xdg == nullptr ? "unset" : "relative";
    ASSERT_TRUE(WriteUserSetting(kKey, "Qvesta", value));
    EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), value);
    EXPECT_TRUE(std::filesystem::exists(home_.Path() / ".config" / "tavorix4" / "settings"));
  }
  setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(UserSettingsTest, AStoreThatCannotBeReadIsNotOverwritten) {
  // A directory in the store's place cannot be read as a file even by root, whom missing
  // permissions would not stop.
  std::filesystem::create_directories(home_.StoreFile());
  EXPECT_FALSE(WriteUserSetting(kKey, "Qvesta", "/a/"));
  EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_directory(home_.StoreFile()));
}

// Files written by hand the way configuration files are: each one gives the value, or none.
TEST_F(UserSettingsTest, HandEditedFilesAreReadAsPeopleWriteThem) {
  const std::string key = "[Software\\Valdorn\\Q-VESTA\\V4.1\\Env]";
  struct Case {
    std::string contents;
    std::optional<std::string> value;
  };
  // Blanks around keys, names and values are dropped, and so is a matching pair of quotes, which
  // keeps the blanks inside it; a lone quote stays part of the value. The last line needs no line
  // end.
  const Case cases[] = {
      {"\xEF\xBB\xBF" + key + "\nQvesta=/a/\n", "/a/"},
      {"  " + key + "  \r\n  Qvesta  =  /a/  \r\n", "/a/"},
      {"[ Software\\Valdorn\\Q-VESTA\\V4.1\\Env ]\nQvesta\t=\t/a/\t\n", "/a/"},
      {key + "\nQvesta = \"/with blanks /\"\n", "/with blanks /"},
      {key + "\nQvesta='/a/'\r\n", "/a/"},
      {key + "\nQvesta = \"/unbalanced/\n", "\"/unbalanced/"},
      {"  # comment\n\t; comment\n" + key + "\n # Qvesta=/commented/\nQvesta=/a/", "/a/"},
      // Lines that mean nothing are skipped, the rest of the file is still read.
      {key + "\nthis line means nothing\n=\n\x01\x02\nQvesta=/a/\n", "/a/"},
      // A broken key line ends the key before it: its values are not that key's.
      {key + "\n[Software\\Other\nQvesta=/other/\n", std::nullopt},
      {"Qvesta=/before any key/\n" + key + "\n", std::nullopt},
  };
  for (const Case& c : cases) {
    WriteFile(home_.StoreFile(), c.contents);
    EXPECT_EQ(ReadUserSetting(kKey, "Qvesta"), c.value) << c.contents;
  }
}

TEST_F(UserSettingsTest, WritingKeepsTheByteOrderMarkOfAFileWrittenByHand) {
  WriteFile(home_.StoreFile(), "\xEF\xBB\xBF[A]\r\nName = old\r\n");
  ASSERT_TRUE(WriteUserSetting("A", "Name", "new"));
  // Only the replaced line takes the writer's own form, losing its blanks and carriage return. The
  // mark and the key line keep their bytes.
  EXPECT_EQ(ReadFile(home_.StoreFile()), "\xEF\xBB\xBF[A]\r\nName=new\n");
  EXPECT_EQ(ReadUserSetting("A", "Name"), "new");
}

// The system-wide files of XDG_CONFIG_DIRS give a value to every user; the user's own wins, and
// writing never touches them.
TEST_F(UserSettingsTest, ASystemWideValueServesEveryUserAndTheUsersOwnWins) {
  const std::filesystem::path first = home_.Path() / "first";
  WriteFile(home_.SystemStoreFile(), "[A]\nName=/system/\nOnly=system\n");
  EXPECT_EQ(ReadUserSetting("A", "Name"), "/system/");

  WriteFile(first / "tavorix4" / "settings", "[A]\nName=/first/\n");
  // The relative entry and the empty one between the two colons are passed over. The missing
  // directory is absolute and still counts as a place, so with the user's file there are four.
  const std::string dirs =
      "relative/dir::/no/such/dir:" + first.string() + ":" + home_.SystemDirectory().string();
  setenv("XDG_CONFIG_DIRS", dirs.c_str(), 1);
  EXPECT_EQ(ReadUserSetting("A", "Name"), "/first/");
  // The search goes on for each value, not each file: the first directory has key A but no Only,
  // so the next one supplies it.
  EXPECT_EQ(ReadUserSetting("A", "Only"), "system");

  ASSERT_TRUE(WriteUserSetting("A", "Name", "/user/"));
  EXPECT_EQ(ReadUserSetting("A", "Name"), "/user/");
  EXPECT_EQ(ReadFile(home_.SystemStoreFile()), "[A]\nName=/system/\nOnly=system\n");

  const std::vector<SettingPlace> places = InspectUserSetting("A", "Name");
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0].name, home_.StoreFile().string());
  EXPECT_TRUE(places[0].perUser);
  EXPECT_EQ(places[0].value, "/user/");
  EXPECT_EQ(places[1].name, "/no/such/dir/tavorix4/settings");
  EXPECT_EQ(places[1].value, std::nullopt);
  // A file that does not exist is an ordinary absence, so no problem is reported for it.
  EXPECT_EQ(places[1].problem, "");
  EXPECT_EQ(places[2].value, "/first/");
  EXPECT_FALSE(places[2].perUser);
  EXPECT_EQ(places[3].name, home_.SystemStoreFile().string());
  EXPECT_EQ(places[3].value, "/system/");

  // Unset or empty, the system-wide directory is /etc/xdg.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    if (unset == nullptr) {
      unsetenv("XDG_CONFIG_DIRS");
    } else {
      setenv("XDG_CONFIG_DIRS", unset, 1);
    }
    const std::vector<SettingPlace> standard = InspectUserSetting("A", "Name");
    ASSERT_EQ(standard.size(), 2u);
    EXPECT_EQ(standard[1].name, "/etc/xdg/tavorix4/settings");
  }
}

TEST_F(UserSettingsTest, APlaceThatCannotBeReadSaysWhy) {
  std::filesystem::create_directories(home_.StoreFile());
  WriteFile(home_.SystemStoreFile(), "[A]\nName=/system/\n");
  const std::vector<SettingPlace> places = InspectUserSetting("A", "Name");
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].problem, "not a regular file");
  // An unreadable store of the user does not end the search; the system-wide value still serves.
  EXPECT_EQ(ReadUserSetting("A", "Name"), "/system/");
}

// What a store that is no settings file does: never waits, never reads without end, and is neither
// read nor replaced.
TEST_F(UserSettingsTest, AStoreThatCouldHangOrFloodTheProgramIsTakenAsNone) {
  for (const testing::OutsideFile& file : testing::HostileFiles(
           "[Software\\Valdorn\\Q-VESTA\\V4.1\\Env]\nQvesta=/found/\n", 64 * 1024)) {
    std::filesystem::remove(home_.StoreFile());
    file.make(home_.StoreFile());
    const auto status = std::filesystem::symlink_status(home_.StoreFile());
    // A child process does the calls, so that a hang or a flood does not strike the test program
    // itself. It returns 1 if a value was read, 2 if the store was written, and 0 if both were
    // refused.
    const testing::ChildOutcome outcome = testing::RunInChild([] {
      if (ReadUserSetting(kKey, "Qvesta").has_value()) return 1;
      return WriteUserSetting(kKey, "Qvesta", "/written/") ? 2 : 0;
    });
    EXPECT_TRUE(outcome.Returned(0)) << file.kind << ": " << outcome;
    // symlink_status does not follow links, so a link replaced by a plain file would show as a
    // changed type.
    const auto after = std::filesystem::symlink_status(home_.StoreFile());
    EXPECT_EQ(after.type(), status.type()) << file.kind;
  }
  // Just within the bound it is read.
  std::filesystem::remove(home_.StoreFile());
  // The two lines take 4 + 11 = 15 bytes, and the filler, one long comment, brings the file to
  // exactly 65536.
  WriteFile(home_.StoreFile(), "[A]\nName=value\n" + std::string(64 * 1024 - 15, '#'));
  EXPECT_EQ(std::filesystem::file_size(home_.StoreFile()), 64u * 1024u);
  EXPECT_EQ(ReadUserSetting("A", "Name"), "value");
}

// A relative HOME would be taken from wherever the program was started: it counts as not set.
TEST_F(UserSettingsTest, ARelativeHomeIsNotTakenFromTheWorkingDirectory) {
  const std::filesystem::path started = std::filesystem::current_path();
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  std::filesystem::current_path(home_.Path());
  // A decoy at the very path that a relative HOME would lead to from the new working directory.
  WriteFile(home_.Path() / "rel" / ".config" / "tavorix4" / "settings",
            "[A]\nName=from the working directory\n");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "rel", 1);
  // Only the decoy's value is ruled out, since other places may still be searched when HOME counts
  // as not set.
  EXPECT_NE(ReadUserSetting("A", "Name"), "from the working directory");
  setenv("XDG_CONFIG_HOME", home_.Path().c_str(), 1);
  setenv("HOME", savedHome.c_str(), 1);
  // The working directory is shared by the whole process, so the tests that follow need it back.
  std::filesystem::current_path(started);
}

}  // namespace
}  // namespace tavorix::platform
