#include "runtime/ErrorText.h"

#include <iconv.h>

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/UserSettings.h"
#include "runtime/ComponentDirectory.h"
#include "tests/support/RaisedErrorCodes.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix {
namespace {

const std::string kBuildDir = TAVORIX4_BUILD_DIR "/";
constexpr char kGuard = 0x55;

// The bytes as UTF-8; nothing when they are not valid code page 932.
std::optional<std::string> FromCodePage932(std::string in) {
  const iconv_t converter = iconv_open("UTF-8", "CP932");
  std::string out(in.size() * 3 + 1, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

class ErrorTextTest : public ::testing::Test {
 protected:
  void PointAt(std::string_view value) {
    ASSERT_TRUE(platform::WriteUserSetting(kComponentKey, kComponentValue, value));
  }
  // FetchErrorText into a guarded buffer of `size` bytes; the text, or nothing when it failed.
  std::optional<std::string> Fetch(ErrorCode code, std::uint16_t size = 258) {
    std::string buffer(size + 16u, kGuard);
    const bool placed = FetchErrorText(code, buffer.data(), size);
    EXPECT_EQ(buffer.substr(size), std::string(16, kGuard)) << "written past the size";
    if (!placed) return std::nullopt;
    return std::string(buffer.c_str());
  }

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
    texts.insert(*text);
  }
  EXPECT_EQ(texts.size(), testing::kRaisedErrorCodes.size());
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
    const auto fit = static_cast<std::uint16_t>(text.size() + 1);
    EXPECT_EQ(Fetch(code, fit), text) << code;
    for (const std::uint16_t small : {std::uint16_t(fit - 1), std::uint16_t(1), std::uint16_t(0)}) {
      std::string buffer(small + 16u, kGuard);
      EXPECT_FALSE(FetchErrorText(code, buffer.data(), small)) << code << " in " << small;
      EXPECT_EQ(buffer, std::string(small + 16u, kGuard)) << code << " in " << small;
    }
  }
}

TEST_F(ErrorTextTest, AnyMissingPieceGivesNoExplanation) {
  const std::string withoutSlash = kBuildDir.substr(0, kBuildDir.size() - 1);
  EXPECT_FALSE(Fetch(5)) << "no store at all";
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
  ASSERT_TRUE(platform::WriteUserSetting(kComponentKey, "Other", kBuildDir));
  ASSERT_TRUE(platform::WriteUserSetting("Software\\Valdorn", kComponentValue, kBuildDir));
  EXPECT_FALSE(Fetch(5)) << "value only under other names";
}

TEST_F(ErrorTextTest, DirectoryFormsThatWork) {
  const std::string withoutSlash = kBuildDir.substr(0, kBuildDir.size() - 1);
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

}  // namespace
}  // namespace tavorix
