#include <gtest/gtest.h>

#include <cstdlib>

#include "AppHarness.h"

// A test process that opened the GL window must still report its own exit
// status: closing GLUT at exit may not turn a failure into success.
TEST(GlutExitDeathTest, ProcessWithTheWindowKeepsItsExitStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GlutApp run;
        run.frame();
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}
