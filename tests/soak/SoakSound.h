#pragma once
// The sound system as the soak runs it: on a rendered (loopback) output that
// reaches no device, advanced by one frame's worth of samples after every
// frame, so that one-shot voices end as they would in real time.
#include <string>

class testApp;

namespace soak {

// Before the application starts: choose the rendered output.
void soundBeforeStart();
// After every frame: mix 1/60 s.
void soundAfterFrame();
// At the kit's exit event (after it closed the sound system) and after the
// exit hook: the sound system must be closed. Empty when it is.
std::string soundAtExitEvent();
std::string soundAfterExit();
// Whether a wall's knock and a string's loop both hold a voice.
bool soundPlaying(testApp* app);

}  // namespace soak
