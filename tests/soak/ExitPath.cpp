// Leaves a playing instrument through one of the program's exit paths and
// checks the teardown from the process's exit handlers, which run after the
// kit's exit hook: the sound system closed before the application was
// deleted, the application deleted, no listener left on any kit event.
// AddressSanitizer and LeakSanitizer, when built in, watch the rest.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BBang.h"
#include "BBouncer.h"
#include "BString.h"
#include "BWall.h"
#include "Invariants.h"
#include "Soak.h"
#include "SoakSound.h"
#include "TManager.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofMath.h"
#include "testApp.h"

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

class Player {
 public:
  explicit Player(ofAppHeadlessWindow& w) : window(w) {}

  void frames(int n) {
    for (int i = 0; i < n; i++) {
      window.frame();
      soundAfterFrame();
    }
  }

  // Press and hold at `at`, drag into the slice at `degrees` (clockwise from
  // 3 o'clock), let a frame show it, and release there.
  void choose(int x, int y, double degrees) {
    window.press(x, y);
    frames(12);
    const double r = degrees * OF_PI / 180.0;
    window.drag(static_cast<int>(std::lround(x + 50 * std::cos(r))), static_cast<int>(std::lround(y + 50 * std::sin(r))));
    frames(1);
    window.release(x, y);
    frames(1);
  }

  void dragHandle(int fromX, int fromY, int toX, int toY) {
    window.press(fromX, fromY);
    window.drag(toX, toY);
    frames(1);
    window.release(toX, toY);
    frames(1);
  }

 private:
  ofAppHeadlessWindow& window;
};

}  // namespace

int runExitPath(const Options& options) {
  path = options.exitVia;
  std::atexit(afterExitHook);
  soundBeforeStart();
  static ofAppHeadlessWindow window(options.width, options.height);
  ofSetupOpenGL(&window, options.width, options.height, OF_FULLSCREEN);
  testApp* app = new testApp();
  ofRunApp(app);
  ofSeedRandom(static_cast<unsigned>(options.seed));
  Player play(window);
  play.frames(1);

  // Two bangs firing to the right through a string onto a wall, and a
  // second string and wall elsewhere.
  const int y = options.height / 2;
  play.choose(300, y, 60);        // bang
  play.choose(300, y + 150, 60);  // bang
  play.choose(500, y - 100, 300);  // string, hanging across the balls' path
  play.choose(650, y - 100, 180);  // wall, likewise
  play.choose(900, y - 300, 300);  // string
  play.choose(1000, y - 300, 180);  // wall
  // The second bang's head onto its body: period 25.
  play.dragHandle(400, y + 150, 310, y + 150);
  TManager* manager = app->manager;
  BBouncer* bouncer = app->bouncer;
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
  if (path == "escape") {
    ofCore::keyPressed(OF_KEY_ESC);
  } else {
    // "EXIT": the upper half of the system menu, from a hold in the band.
    window.press(60, y);
    play.frames(12);
    window.drag(60, y - 50);
    play.frames(1);
    window.release(60, y - 50);
  }
  failExit("the program went on after the exit path");
}

}  // namespace soak
