/*
 * Loads a built library, looks up a function in it by name, and checks that a failed load or
 * lookup gives nullptr.
 */
#include <gtest/gtest.h>

#include "platform/Libraries.h"

namespace tavorix::platform {
namespace {

TEST(LibrariesTest, LoadsFindsAndFrees) {
  const LibraryHandle library = LoadLibrary(TAVORIX4_BUILD_DIR "/Q7R2ERR4.DLL");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(FindFunction(library, "$QvGetErrMsg"), nullptr);
  // The leading $ is part of the exported name, so the bare name finds nothing.
  EXPECT_EQ(FindFunction(library, "QvGetErrMsg"), nullptr);
  FreeLibrary(library);
}

TEST(LibrariesTest, MissingLibraryOrFunctionIsNothing) {
  EXPECT_EQ(LoadLibrary(TAVORIX4_BUILD_DIR "/no-such-library.so"), nullptr);
  EXPECT_EQ(LoadLibrary(TAVORIX4_BUILD_DIR "/Q7R2REF.HLP"), nullptr);
  EXPECT_EQ(FindFunction(nullptr, "$QvGetErrMsg"), nullptr);
  FreeLibrary(nullptr);
}

}  // namespace
}  // namespace tavorix::platform
