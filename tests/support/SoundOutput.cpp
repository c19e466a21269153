#include "SoundOutput.h"

#include <cstdlib>

#include "ofSoundPlayerInternal.h"

void useTestSoundOutput() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  ofSoundSetRenderedOutput(44100);
}
