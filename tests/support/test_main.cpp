// The main of the test binaries that run the program's logic in process:
// GoogleTest, on the test sound output.
#include <gtest/gtest.h>

#include "SoundOutput.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  useTestSoundOutput();
  return RUN_ALL_TESTS();
}
