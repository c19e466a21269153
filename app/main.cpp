#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "testApp.h"

int main() {
  ofAppGlutWindow window;
  ofSetupOpenGL(&window, 1280, 1024, OF_FULLSCREEN);
  ofRunApp(new testApp());
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build's one leak suppression, built in so that no option is
// needed. freeglut takes the data of an XInput 2 event with XGetEventData
// and, on the enter event that follows a drag out of the window and back,
// returns without XFreeEventData: 188 bytes an event, allocated by libXi
// when Xlib reads the event. libXi keeps no frame pointers, so the leak's
// recorded stack ends in its (unnamed) event converter and no freeglut frame
// can be named; the program itself makes no XInput call, so libXi's frame
// covers that event data only.
extern "C" const char* __lsan_default_suppressions() { return "leak:libXi.so.6\n"; }
#endif
