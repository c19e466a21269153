#pragma once
// A test of the real program started from the project's folder: the table
// must show before the test body runs; a failing test keeps its last
// screenshot and prints the program's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "User.h"

namespace e2e {

inline std::string currentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

class RealProgram : public ::testing::Test {
 protected:
  explicit RealProgram(const std::string& workDir = sourceDir(), Audio audio = Audio::Captured,
                       Console console = Console::Logged)
      : run(workDir, audio, console) {}
  RealProgram(const std::string& workDir, const Launch& launch) : run(workDir, launch) {}
  void SetUp() override {
    ASSERT_EQ(run.startError(), "");
    ASSERT_TRUE(run.waitForTable()) << "the table never showed: " << tableProblem(run.last) << "\n"
                                    << run.program->log();
  }
  void TearDown() override {
    if (HasFailure()) {
      run.keepPicture(currentTestName());
      if (run.program) std::cerr << "program's log:\n" << run.program->log();
    }
  }

  Session run;
};

}  // namespace e2e
