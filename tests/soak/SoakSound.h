#pragma once
// The sound system as the soak sees it. The soak plays on the test sound
// output (SoundOutput.h), mixing one frame's worth of samples after every
// frame, so that one-shot voices end as they would in real time.
#include <string>

class testApp;

namespace soak {

// At the kit's exit event (after it closed the sound system) and after the
// exit hook: the sound system must be closed. Empty when it is.
std::string soundAtExitEvent();
std::string soundAfterExit();
// Whether a wall's knock and a string's loop both hold a voice.
bool soundPlaying(testApp* app);

}  // namespace soak
