#include "SoakSound.h"

namespace soak {

void soundBeforeStart() {}
void soundAfterFrame() {}
std::string soundAtExitEvent() { return ""; }
std::string soundAfterExit() { return ""; }
bool soundPlaying(testApp*) { return true; }

}  // namespace soak
