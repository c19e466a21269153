// Leaves a playing instrument through one of the program's exit paths (for
// Escape and the close control with a handle held, a menu open and a hold
// pending) and checks the teardown from the process's exit handlers, which run after the
// kit's exit hook: the sound system closed before the application was
// deleted, the application deleted, no listener left on any kit event.
// AddressSanitizer and LeakSanitizer, when built in, watch the rest.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "BBang.h"
#include "Band.h"
#include "BBouncer.h"
#include "BString.h"
#include "BWall.h"
#include "Invariants.h"
#include "Pointer.h"
#include "Soak.h"
#include "SoakSound.h"
#include "SoundOutput.h"
#include "TManager.h"
#include "ofAppGlutWindowInternal.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunnerInternal.h"
#include "ofMath.h"
#include "testApp.h"
#include "WindowClose.h"

namespace soak {

namespace {

std::string path;
bool exitEventSeen = false;
std::string exitEventFault;
std::size_t objectsAtExitEvent = 0;
std::size_t handlesAtExitEvent = 0;

[[noreturn]] void failExit(const std::string& what) {
  std::fprintf(stderr, "soak: FAIL: exit via %s: %s\n", path.c_str(), what.c_str());
  std::fflush(stderr);
  std::_Exit(4);
}

// The kit's exit event comes after the sound system has closed and before
// the application is deleted.
struct ExitWatcher {
  void onExit(ofEventArgs&) {
    exitEventSeen = true;
    ofRemoveListener(ofEvents.exit, this, &ExitWatcher::onExit);
    std::string sound = soundAtExitEvent();
    if (!sound.empty()) exitEventFault = sound;
    testApp* app = dynamic_cast<testApp*>(ofGetAppPtr());
    if (!app || !app->manager || !app->bouncer) {
      exitEventFault = "the application, its table or its instrument was gone before the exit event";
      return;
    }
    BBouncer* b = app->bouncer;
    objectsAtExitEvent = b->bangs.size() + b->walls.size() + b->strings.size();
    handlesAtExitEvent = app->manager->tangibles.size();
  }
};
ExitWatcher watcher;

// Registered before the kit's exit hook, so it runs after it.
void afterExitHook() {
  if (!exitEventSeen) failExit("the kit's exit event never came");
  if (!exitEventFault.empty()) failExit(exitEventFault);
  if (objectsAtExitEvent < 4 || handlesAtExitEvent != 2 * objectsAtExitEvent)
    failExit("the instrument was not playing at exit (" + std::to_string(objectsAtExitEvent) + " objects, " +
             std::to_string(handlesAtExitEvent) + " handles)");
  if (ofGetAppPtr() != nullptr) failExit("the application was not deleted");
  if (!coreEventsEmpty()) failExit("listeners outlived the application: " + coreListenerCounts());
  std::string sound = soundAfterExit();
  if (!sound.empty()) failExit(sound);
  std::printf("soak: exit via %s with %zu objects playing: sound closed, then the application deleted; "
              "no listener left\n",
              path.c_str(), objectsAtExitEvent);
  std::fflush(stdout);
}

// The window system's close control on the program's own GLUT window, as a
// window manager sends it.
void sendCloseRequest() {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (!display || !window) failExit("no current GLX window to close");
  requestWindowClose(display, window);
  XFlush(display);
}

}  // namespace

int runExitPath(const Options& options) {
  path = options.exitVia;
  std::atexit(afterExitHook);
  useTestSoundOutput();
  // "menu" and "escape" on the headless window; "close" on the GLUT window
  // of the X display, whose close control only a real window has.
  static ofAppHeadlessWindow headless(options.width, options.height);
  static ofAppGlutWindow glut;
  std::function<void()> pass = [] { headless.frame(); };
  if (path == "close") {
    ofGlutSetManualLoop(true);
    ofSetupOpenGL(&glut, options.width, options.height, OF_WINDOW);
    pass = [] { ofGlutPass(); };
  } else {
    ofSetupOpenGL(&headless, options.width, options.height, OF_FULLSCREEN);
  }
  testApp* app = new testApp();
  ofRunApp(app);
  ofSeedRandom(static_cast<unsigned>(options.seed));
  // Input through the kit's callbacks, frames through the window's pass,
  // each followed by a frame's worth of sound.
  Pointer play([&pass] {
    pass();
    mixOneFrameOfSound();
  });
  play.frames(1);

  // Two bangs firing to the right through a string onto a wall, and a
  // second string and wall elsewhere; each choice shown for a frame.
  const int y = options.height / 2;
  const struct {
    int x, y;
    MenuType type;
  } choices[] = {
      {300, y, MenuBang},        {300, y + 150, MenuBang},
      {500, y - 100, MenuString},  // hanging across the balls' path
      {650, y - 100, MenuWall},    // likewise
      {900, y - 300, MenuString},  {1000, y - 300, MenuWall},
  };
  for (const auto& c : choices) {
    play.holdAndChoose(c.x, c.y, c.type);
    play.frames(1);
  }
  TManager* manager = app->manager;
  BBouncer* bouncer = app->bouncer;
  // The second bang's head onto its body: period 25.
  if (bouncer->bangs.size() == 2) {
    play.grabAndDrag(*bouncer->bangs[1]->head, 310, y + 150);
    play.frames(1);
    play.release(310, y + 150);
    play.frames(1);
  }
  if (bouncer->bangs.size() != 2 || bouncer->walls.size() != 2 || bouncer->strings.size() != 2)
    failExit("the menus did not build the instrument (" + std::to_string(bouncer->bangs.size()) + " bangs, " +
             std::to_string(bouncer->walls.size()) + " walls, " + std::to_string(bouncer->strings.size()) +
             " strings)");

  // Play until the balls have reached the wall and sounds are playing.
  for (int i = 0; i < 900 && !(soundPlaying(app) && bouncer->bangs[0]->balls.size() >= 2); i++) play.frames(1);
  if (bouncer->bangs[0]->balls.empty()) failExit("the bangs fired no ball");
  if (!soundPlaying(app)) failExit("no sound was playing");
  std::printf("soak: exit via %s: %zu handles, %zu balls, %d voices playing\n", path.c_str(),
              manager->tangibles.size(), bouncer->bangs[0]->balls.size() + bouncer->bangs[1]->balls.size(),
              voicesInUse(app));
  std::fflush(stdout);

  ofAddListener(ofEvents.exit, &watcher, &ExitWatcher::onExit);
  if (path != "menu") {
    // Leave the table busy: a handle held by the pointer, an open menu and a
    // pending hold (from further buttons pressed meanwhile).
    const Tangible* body = bouncer->bangs[0]->body;
    play.grabAndDrag(*body, static_cast<int>(body->x) + 40, static_cast<int>(body->y) + 30);
    play.frames(1);
    ofCore::mousePressed(options.width / 2, options.height - 200, 1);
    play.frames(kFramesUntilMenu);
    ofCore::mousePressed(options.width - 300, 200, 2);
    play.frames(1);
    if (manager->menus.size() != 1 || manager->delayers.size() != 1 || !bouncer->bangs[0]->body->grabbed)
      failExit("could not leave a handle held, a menu open and a hold pending");
  }
  if (path == "escape") {
    ofCore::keyPressed(OF_KEY_ESC);
  } else if (path == "close") {
    sendCloseRequest();
    play.frames(60);
  } else {
    // "EXIT" from the system menu, which a hold in the band opens.
    play.holdAndChoose(kBandWidth / 2, y, MenuExit);
  }
  failExit("the program went on after the exit path");
}

}  // namespace soak
