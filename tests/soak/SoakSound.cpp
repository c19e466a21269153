/*
 * Reports the sound system's state to the soak: the two exit checks return a message while it is
 * still started and an empty string once closed, and soundPlaying sums voices over every wall and
 * string.
 */
#include "SoakSound.h"

#include "BBouncer.h"
#include "BString.h"
#include "BWall.h"
#include "ofSoundPlayerInternal.h"
#include "testApp.h"

namespace soak {

std::string soundAtExitEvent() {
  return ofSoundIsStarted() ? "the sound system was still open at the exit event, after which the application is deleted"
                            : "";
}

std::string soundAfterExit() {
  return ofSoundIsStarted() ? "the sound system is still open after the exit hook" : "";
}

bool soundPlaying(testApp* app) {
  int knocks = 0, loops = 0;
  for (BWall* w : app->bouncer->walls) knocks += ofSoundGetVoiceCount(*w->sound);
  for (BString* s : app->bouncer->strings) loops += ofSoundGetVoiceCount(*s->sound);
  // True only when both sums are above zero, from any one wall and any one string.
  return knocks > 0 && loops > 0;
}

}  // namespace soak
