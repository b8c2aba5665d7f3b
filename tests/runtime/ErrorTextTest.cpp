/*
 * Checks that the explanation of a runtime error comes from a library in the directory the user's
 * setting names, and that a break in that chain gives no explanation. The tests share one path:
 * PointAt stores a directory in the fixture's temporary settings, then Fetch calls FetchErrorText
 * with a guarded buffer and turns the result into an optional string. The directory has to be
 * stored before the fetch. Damaged libraries are tried in a child process, and the
 * relative-directory test moves the working directory for its duration.
 */
#include "runtime/ErrorText.h"

#include <iconv.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/UserSettings.h"
#include "runtime/ComponentDirectory.h"
#include "tests/support/OutsideFiles.h"
#include "tests/support/RaisedErrorCodes.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix {
namespace {

// The closing slash belongs to the value: file names are appended to it directly, and a stored
// directory without it is expected to be refused.
const std::string kBuildDir = TAVORIX4_BUILD_DIR "/";
// Not zero, so a terminator written too far shows up as well as stray text does.
constexpr char kGuard = 0x55;

// The bytes as UTF-8; nothing when they are not valid code page 932.
std::optional<std::string> FromCodePage932(std::string in) {
  const iconv_t converter = iconv_open("UTF-8", "CP932");
  // One byte of code page 932 becomes at most three in UTF-8, as half-width katakana do, so the
  // output cannot run out of room.
  std::string out(in.size() * 3 + 1, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  // iconv also reports a character cut off at the end of the input this way.
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  // outLeft counts the bytes not filled: "abc" gets 10 bytes, leaves 7, and is cut to 3.
  out.resize(out.size() - outLeft);
  return out;
}

class ErrorTextTest : public ::testing::Test {
 protected:
  void PointAt(std::string_view value) {
    // ASSERT_TRUE returns from the function it stands in, so this helper must return void, and the
    // calling test carries on after a failure.
    ASSERT_TRUE(platform::WriteUserSetting(kComponentKey, kComponentValue, value));
  }
  // FetchErrorText into a guarded buffer of `size` bytes; the text, or nothing when it failed.
  std::optional<std::string> Fetch(ErrorCode code, std::uint16_t size = 258) {
    // With the usual 258 bytes the string has 274, and the last 16 must come back unchanged.
    std::string buffer(size + 16u, kGuard);
    const bool placed = FetchErrorText(code, buffer.data(), size);
    // Checked before the early return, so that a failed fetch is held to the same limit.
    EXPECT_EQ(buffer.substr(size), std::string(16, kGuard)) << "written past the size";
    if (!placed) return std::nullopt;
    // Reads up to the first zero; without a terminator the guard bytes would become part of the
    // text.
    return std::string(buffer.c_str());
  }

  // A new fixture is built for each test, so each starts with no directory stored.
  testing::TemporaryConfigHome home_;
};

TEST_F(ErrorTextTest, EveryRaisedCodeHasItsOwnExplanation) {
  PointAt(kBuildDir);
  std::set<std::string> texts;
  for (const ErrorCode code : testing::kRaisedErrorCodes) {
    const std::optional<std::string> text = Fetch(code);
    ASSERT_TRUE(text) << code;
    // The message-box report has room for 255 bytes of it.
    EXPECT_LE(text->size(), 255u) << code;
    EXPECT_TRUE(FromCodePage932(*text)) << code << " is not code page 932";
    // Equal texts collapse in the set, so the size comparison below fails if two codes share an
    // explanation.
    texts.insert(*text);
  }
  EXPECT_EQ(texts.size(), testing::kRaisedErrorCodes.size());
  // The literal is UTF-8 and the library's text is code page 932, so the text is converted before
  // the search.
  EXPECT_NE(FromCodePage932(*Fetch(7)).value_or("").find("メモリ"), std::string::npos);
}

TEST_F(ErrorTextTest, UnknownCodesHaveNone) {
  PointAt(kBuildDir);
  for (const ErrorCode code : {0, 1, 999, 1001, 65535}) EXPECT_FALSE(Fetch(code)) << code;
}

TEST_F(ErrorTextTest, ABufferFitsExactlyOrIsLeftAlone) {
  PointAt(kBuildDir);
  for (const ErrorCode code : testing::kRaisedErrorCodes) {
    const std::string text = Fetch(code).value_or("");
    // Room for the text and its terminator: a text of 40 bytes needs 41.
    const auto fit = static_cast<std::uint16_t>(text.size() + 1);
    EXPECT_EQ(Fetch(code, fit), text) << code;
    // One byte short lacks only the terminator's place, 1 has room for an empty string alone, and
    // 0 for nothing.
    for (const std::uint16_t small : {std::uint16_t(fit - 1), std::uint16_t(1), std::uint16_t(0)}) {
      std::string buffer(small + 16u, kGuard);
      EXPECT_FALSE(FetchErrorText(code, buffer.data(), small)) << code << " in " << small;
      // The whole buffer is compared, not just the guard, so a shortened text or a lone terminator
      // would fail here.
      EXPECT_EQ(buffer, std::string(small + 16u, kGuard)) << code << " in " << small;
    }
  }
}

TEST_F(ErrorTextTest, AnyMissingPieceGivesNoExplanation) {
  const std::string withoutSlash = kBuildDir.substr(0, kBuildDir.size() - 1);
  EXPECT_FALSE(Fetch(5)) << "no store at all";
  // The last value is padded with slashes to 260 bytes. They still name the same directory, so
  // only the length can be the reason for refusal; DirectoryFormsThatWork has 259 accepted.
  const std::string values[] = {
      withoutSlash,
      "",
      home_.Path().string() + "/",
      TAVORIX4_WITHOUT_FUNCTION_DIR "/",
      TAVORIX4_UNTERMINATED_DIR "/",
      kBuildDir + std::string(260 - kBuildDir.size(), '/'),
  };
  for (const std::string& value : values) {
    PointAt(value);
    EXPECT_FALSE(Fetch(5)) << value;
  }
  // The proper value still holds the last bad directory, while these two put a good one under
  // another value name and another key. Neither may be picked up.
  ASSERT_TRUE(platform::WriteUserSetting(kComponentKey, "Other", kBuildDir));
  ASSERT_TRUE(platform::WriteUserSetting("Software\\Valdorn", kComponentValue, kBuildDir));
  EXPECT_FALSE(Fetch(5)) << "value only under other names";
}

TEST_F(ErrorTextTest, DirectoryFormsThatWork) {
  const std::string withoutSlash = kBuildDir.substr(0, kBuildDir.size() - 1);
  // A backslash may end the value too, and one closing zero byte is not counted: 259 bytes and a
  // zero still work.
  const std::string values[] = {
      kBuildDir,
      withoutSlash + "\\",
      kBuildDir + std::string(1, '\0'),
      kBuildDir + std::string(259 - kBuildDir.size(), '/'),
      kBuildDir + std::string(259 - kBuildDir.size(), '/') + std::string(1, '\0'),
  };
  for (const std::string& value : values) {
    PointAt(value);
    EXPECT_TRUE(Fetch(5)) << value;
  }
}

// A library that would make the load wait for ever, read without end or kill the process: each
// one is refused before it is loaded, and the report goes on without an explanation.
TEST_F(ErrorTextTest, ALibraryThatCouldHangOrCrashTheReportIsNotLoaded) {
  const std::filesystem::path dir = home_.Path() / "libraries";
  const std::filesystem::path library = dir / kErrorTextLibraryFile;
  std::vector<testing::OutsideFile> files = testing::EndlessFiles();
  const std::uintmax_t size = std::filesystem::file_size(kBuildDir + "Q7R2ERR4.DLL");
  // Cut inside the program headers, inside the mapped segments, and just before the end, where
  // the section headers are.
  for (const std::uintmax_t cut : {std::uintmax_t{100}, std::uintmax_t{1000}, size / 2, size - 1}) {
    // The lambda runs in the later loop, when cut no longer exists, so it holds a copy.
    files.push_back({"a copy cut to " + std::to_string(cut) + " bytes",
                     [cut](const std::filesystem::path& path) {
                       testing::MakeParent(path);
                       std::filesystem::copy_file(kBuildDir + "Q7R2ERR4.DLL", path);
                       std::filesystem::resize_file(path, cut);
                     }});
  }
  // A lookup by name would find this symbol, but calling it would run data as code.
  files.push_back({"a library whose $QvGetErrMsg is data", [](const std::filesystem::path& path) {
                     testing::MakeParent(path);
                     std::filesystem::copy_file(TAVORIX4_DATA_SYMBOL_DIR "/Q7R2ERR4.DLL", path);
                   }});
  PointAt(dir.string() + "/");
  for (const testing::OutsideFile& file : files) {
    // copy_file without options fails on an existing file, so the previous round's library goes
    // first. On the first round there is nothing to remove, which is no error.
    std::filesystem::remove(library);
    file.make(library);
    // A crash ends the child and not the test program; 0 means that the fetch was refused.
    const testing::ChildOutcome outcome = testing::RunInChild([] {
      char text[258];
      return FetchErrorText(5, text, sizeof text) ? 1 : 0;
    });
    EXPECT_TRUE(outcome.Returned(0)) << file.kind << ": " << outcome;
  }
  // The same path with an undamaged library must work, which shows that the refusals above came
  // from the files and not from the directory.
  std::filesystem::copy_file(kBuildDir + "Q7R2ERR4.DLL", library,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(Fetch(5)) << "the whole copy works";
}

// A directory given relative to wherever the program was started is not used, even when the
// library is there.
TEST_F(ErrorTextTest, ARelativeDirectoryIsNotUsed) {
  const std::filesystem::path started = std::filesystem::current_path();
  // From here each relative value below really leads to the library, so only its form can cause
  // the refusal.
  std::filesystem::current_path(kBuildDir);
  const std::string buildDirName = std::filesystem::path(TAVORIX4_BUILD_DIR).filename().string();
  for (const std::string& value :
       {std::string("./"), std::string("errtext/../"), "../" + buildDirName + "/"}) {
    PointAt(value);
    EXPECT_FALSE(Fetch(5)) << value;
  }
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow.
  std::filesystem::current_path(started);
}

}  // namespace
}  // namespace tavorix
