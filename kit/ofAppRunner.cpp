#include "ofAppRunner.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <new>

#include "ofAppRunnerInternal.h"
#include "ofEvents.h"
#include "ofGLContext.h"
#include "ofGraphicsInternal.h"
#include "ofLog.h"
#include "ofMath.h"
#include "ofSoundPlayer.h"
#include "ofSoundPlayerInternal.h"

namespace {
ofAppBaseWindow* window = nullptr;
ofBaseApp* app = nullptr;
bool displayed = false;
int frameIntervalMs = 16;

void exitHook() { ofCore::exitApp(); }

// A standard stream closed by whoever started the process (a service
// manager, a parent that closed it) is opened on /dev/null, so that no file
// the program opens later takes its number: the log would write into it.
void fillClosedStandardStreams() {
  for (int fd = 0; fd <= 2; fd++) {
    // open() takes the lowest free number: this one, as those below it are
    // open by now.
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
}

// A file that grows past the process's size limit (ulimit -f) then fails
// its write with EFBIG, as on a full disk, instead of SIGXFSZ ending the
// program: the sound written to a file stops, and the program plays on.
void ignoreFileSizeSignal() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

// Under an address-space limit (ulimit -v), the allocator keeps to two
// arenas. By default it gives each thread that allocates (the GL driver's
// drawing threads, the sound mixer) an arena of its own, up to 8 a core, and
// each reserves 64 MB of address space: on 8 cores some 1.2 GB of a
// 1.6 GB reservation, of which the program uses about 100 MB. Without a
// limit nothing changes.
void fewerArenasUnderAddressLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 2);
}

// An allocation that fails where nothing is ready for it (in the GL driver's
// shader compiler, say, or in the program's own set-up) ends the program:
// one line, the audio device closed (a wave file output is finished) and
// status 1, at once, as std::terminate would. Any other exception that
// nothing catches is a fault of the program's and goes to the C++ runtime's
// own handler.
std::terminate_handler runtimeTerminate = nullptr;

[[noreturn]] void onTerminate() {
  const std::exception_ptr thrown = std::current_exception();
  const char* outOfMemory = nullptr;
  if (thrown) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc& e) {
      outOfMemory = e.what();
    } catch (...) {
    }
  }
  if (outOfMemory) {
    ofLog(OF_LOG_FATAL_ERROR, "ran out of memory (%s); the program cannot go on", outOfMemory);
    ofSoundCloseDeviceNow();
    _exit(1);
  }
  if (runtimeTerminate) runtimeTerminate();
  std::abort();
}

void notifyMouse(ofEvent<ofMouseEventArgs>& event, int x, int y, int button) {
  ofMouseEventArgs args;
  args.x = x;
  args.y = y;
  args.button = button;
  ofNotifyEvent(event, args);
}

bool acceptsPointer(int x, int y) {
  if (!app || !displayed) return false;
  app->mouseX = x;
  app->mouseY = y;
  return true;
}
}  // namespace

void ofSetupOpenGL(ofAppBaseWindow* w, int width, int height, int screenMode) {
  fillClosedStandardStreams();
  ignoreFileSizeSignal();
  fewerArenasUnderAddressLimit();
  if (!runtimeTerminate) runtimeTerminate = std::set_terminate(onTerminate);
  window = w;
  displayed = false;
  frameIntervalMs = 16;
  window->setupOpenGL(width, height, screenMode);
  ofResetDrawingState();
}

void ofRunApp(ofBaseApp* newApp) {
  app = newApp;
  static bool hooked = false;
  if (!hooked) {
    std::atexit(exitHook);
    hooked = true;
  }
  ofSeedRandom();
  window->runAppViaInfiniteLoop(newApp);
}

ofBaseApp* ofGetAppPtr() { return app; }

void ofForgetWindow(ofAppBaseWindow* w) {
  if (window == w) window = nullptr;
}
int ofGetWidth() { return window ? window->getWidth() : 0; }
int ofGetHeight() { return window ? window->getHeight() : 0; }

void ofSetWindowPosition(int x, int y) {
  if (window) window->setWindowPosition(x, y);
}

void ofSetFrameRate(int fps) { frameIntervalMs = fps > 0 ? 1000 / fps : 0; }
int ofGetFrameIntervalMs() { return frameIntervalMs; }
bool ofHasGLContext() { return window && window->hasGLContext(); }
bool ofHasGlut() { return window && window->hasGlut(); }

namespace ofCore {

void update() {
  if (app) app->update();
}

void setupScreen(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void display(int width, int height) {
  setupScreen(width, height);
  ofClearWithBackground();
  if (app) app->draw();
  ofSettleSmoothing();
  displayed = true;
}

void mousePressed(int x, int y, int button) {
  if (!acceptsPointer(x, y)) return;
  app->mousePressed(x, y, button);
  notifyMouse(ofEvents.mousePressed, x, y, button);
}

void mouseDragged(int x, int y, int button) {
  if (!acceptsPointer(x, y)) return;
  app->mouseDragged(x, y, button);
  notifyMouse(ofEvents.mouseDragged, x, y, button);
}

void mouseReleased(int x, int y, int button) {
  if (!acceptsPointer(x, y)) return;
  app->mouseReleased(x, y, button);
  app->mouseReleased();
  notifyMouse(ofEvents.mouseReleased, x, y, button);
}

void mouseMoved(int x, int y) {
  if (!acceptsPointer(x, y)) return;
  app->mouseMoved(x, y);
  notifyMouse(ofEvents.mouseMoved, x, y, 0);
}

void keyPressed(int key) {
  if (!app) return;
  app->keyPressed(key);
  ofKeyEventArgs args;
  args.key = key;
  ofNotifyEvent(ofEvents.keyPressed, args);
  if (key == OF_KEY_ESC) exitProcess(0);
}

void keyReleased(int key) {
  if (!app) return;
  app->keyReleased(key);
  ofKeyEventArgs args;
  args.key = key;
  ofNotifyEvent(ofEvents.keyReleased, args);
}

void exitProcess(int status) {
  ofLog(OF_LOG_VERBOSE, "GLUT OF app is being terminated!");
  std::exit(status);
}

void exitApp() {
  if (!app) return;
  ofBaseApp* leaving = app;
  ofSoundShutdown();
  leaving->exit();
  ofEventArgs args;
  ofNotifyEvent(ofEvents.exit, args);
  app = nullptr;
  delete leaving;
}

}  // namespace ofCore
