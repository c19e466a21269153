/*
 * Selects OpenAL Soft's null driver and rendered output, and mixes one frame of samples on demand.
 */
#include "SoundOutput.h"

#include <cstdlib>

#include "ofSoundPlayerInternal.h"

void useTestSoundOutput() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  ofSoundSetRenderedOutput(kTestSampleRate);
}

void mixOneFrameOfSound() {
  static float mix[kFrameSamples];
  ofSoundRender(mix, kFrameSamples);
}
