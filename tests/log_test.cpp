/*
 * Checks that the log filters by level and prefixes each line: by default only warnings and errors
 * reach stderr, and a verbose level lets verbose lines through.
 */
#include <gtest/gtest.h>

#include <string>

#include "ofLog.h"

TEST(Log, DefaultPrintsWarningsAndAboveEachWithItsPrefix) {
  ASSERT_EQ(ofGetLogLevel(), OF_LOG_WARNING);
  testing::internal::CaptureStderr();
  ofLog(OF_LOG_VERBOSE, "GLUT OF app is being terminated!");
  ofLog(OF_LOG_NOTICE, "notice %d", 1);
  ofLog(OF_LOG_WARNING, "warning %d", 2);
  ofLog(OF_LOG_ERROR, "ofSoundPlayer: Could not load sound file %s", "data/x.wav");
  ofLog(OF_LOG_SILENT, "never");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "OF_WARNING: warning 2\nOF_ERROR: ofSoundPlayer: Could not load sound file data/x.wav\n");

  ofSetLogLevel(OF_LOG_VERBOSE);
  testing::internal::CaptureStderr();
  ofLog(OF_LOG_VERBOSE, "shown");
  std::string verbose = testing::internal::GetCapturedStderr();
  // Set back to the default that the first assertion requires.
  ofSetLogLevel(OF_LOG_WARNING);
  EXPECT_EQ(verbose, "OF_VERBOSE: shown\n");
}
