// The base of every test fixture that touches the system's process-wide records (the platform
// included): each test starts and ends with the process as a new process has it, whatever the
// test before it left behind.
#pragma once

#include <gtest/gtest.h>

#include "runtime/ProcessReset.h"

namespace tavorix {

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcess(); }
  void TearDown() override { ResetProcess(); }
};

}  // namespace tavorix
