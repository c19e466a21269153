#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <limits.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ofAppGlutWindowInternal.h"
#include "ofAppRunnerInternal.h"
#include "ofLog.h"
#include "ofSoundPlayerInternal.h"

// The range of resource ids that the server gave a connection.
#include <X11/Xlibint.h>
#undef min
#undef max

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// GLUT's callbacks and ofGlutPass reach the window's pass and size through
// this.
struct ofAppGlutWindowAccess {
  static void pass(ofAppGlutWindow& window) { window.pass(); }
  static void reshaped(ofAppGlutWindow& window, int w, int h) { window.reshaped(w, h); }
};

namespace {
using Clock = std::chrono::steady_clock;

ofAppGlutWindow* current = nullptr;
Clock::time_point lastPassStart;
bool wentFullScreen = false;
int lastButton = 0;
// The tests' controls (ofAppGlutWindowInternal.h) and the last frame read.
bool manualLoop = false;
bool capture = false;
ofFramePixels frame;

void displayFrame() {
  if (current) ofCore::display(current->getWidth(), current->getHeight());
}

// Exposure draws nothing of its own: only a pass of the loop draws, after
// its update, and the next pass comes within a frame.
void onDisplay() {}

// A termination signal (Ctrl-C, a logout, a service stop) is only recorded
// here; the loop's next step ends the program through the exit path. The
// loop may not come round: it waits in Xlib while the X server does not
// answer. Then a watchdog thread ends the process, from outside the loop:
// it closes the audio device (so a wave file output is finished) and leaves
// with the signal's status. A second signal has it do so at once.
std::atomic<int> pendingSignal{0};
std::atomic<int> secondSignal{0};
// How far the exit that a signal asked for has come.
enum ExitStage { kRunning, kExitPathBegun, kWindowTornDown };
std::atomic<int> exitStage{kRunning};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler sets these");

// Long enough for a pass of the loop, and then for the window's teardown,
// even in the sanitizer build on a busy machine; short enough for a person
// waiting.
constexpr auto kLoopGrace = std::chrono::seconds(3);
constexpr auto kTeardownGrace = std::chrono::seconds(3);

// Posted at every step above, and by every signal.
struct Semaphore {
  sem_t sem;
  Semaphore() { sem_init(&sem, 0, 0); }
} wake;

void advanceExit(ExitStage stage) {
  exitStage = stage;
  sem_post(&wake.sem);
}

// Waits until `reached` holds (true), or a second signal or the time limit
// comes first (false).
template <class Predicate>
bool awaitUnlessUrged(Predicate reached, std::chrono::nanoseconds limit) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long end = now.tv_sec * 1000000000LL + now.tv_nsec + limit.count();
  const timespec deadline = {static_cast<time_t>(end / 1000000000), static_cast<long>(end % 1000000000)};
  for (;;) {
    if (secondSignal) return false;
    if (reached()) return true;
    if (sem_clockwait(&wake.sem, CLOCK_MONOTONIC, &deadline) != 0 && errno == ETIMEDOUT) {
      return !secondSignal && reached();
    }
  }
}

void* watchdog(void*) {
  constexpr auto kForever = std::chrono::hours(24 * 365 * 100);
  while (!pendingSignal && !secondSignal) sem_wait(&wake.sem);
  if (awaitUnlessUrged([] { return exitStage >= kExitPathBegun; }, kLoopGrace) &&
      awaitUnlessUrged([] { return exitStage >= kWindowTornDown; }, kTeardownGrace)) {
    // The rest of the exit path (the leak check in the sanitizer build)
    // is not cut short; only a second signal still ends it now.
    awaitUnlessUrged([] { return false; }, kForever);
  }
  const int signal = secondSignal ? secondSignal.load() : pendingSignal.load();
  ofSoundCloseDeviceNow();
  _exit(128 + signal);
}

void onTerminationSignal(int signal) {
  if (!pendingSignal) {
    pendingSignal = signal;
    sem_post(&wake.sem);
    return;
  }
  // The second: the watchdog ends the process now. Should it be held up (by
  // a lock that this thread holds where the signal interrupted it), the
  // handler ends it within a second.
  secondSignal = signal;
  sem_post(&wake.sem);
  for (int i = 0; i < 100; i++) {
    timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  _exit(128 + signal);
}

// The watchdog's stack: it waits, and at most closes the audio device.
constexpr size_t kWatchdogStack = 256 * 1024;

// Starts the watchdog. Without it (no thread to be had) a signal still ends
// the program through the loop; while the loop is held up, only a second
// signal ends it, through its handler.
void startWatchdog() {
  // The watchdog takes no signal: they go to the loop's thread.
  sigset_t all, kept;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &kept);
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error == 0) {
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, std::max<size_t>(kWatchdogStack, PTHREAD_STACK_MIN));
    pthread_t thread;
    error = pthread_create(&thread, &attributes, watchdog, nullptr);
    pthread_attr_destroy(&attributes);
  }
  pthread_sigmask(SIG_SETMASK, &kept, nullptr);
  if (error != 0) {
    ofLog(OF_LOG_WARNING,
          "Could not start the signal watchdog thread (%s); while the display does not answer, only a second "
          "signal ends the program",
          std::strerror(error));
  }
}

void catchTerminationSignals() {
  startWatchdog();
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action = {};
    // A signal ignored at start (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int other : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

void onIdle() {
  // The status a shell gives a process that a signal ended: 128 + its number.
  if (pendingSignal) {
    advanceExit(kExitPathBegun);
    ofCore::exitProcess(128 + pendingSignal);
  }
  auto interval = std::chrono::milliseconds(ofGetFrameIntervalMs());
  auto now = Clock::now();
  if (now - lastPassStart < interval) {
    std::this_thread::sleep_for(std::min<Clock::duration>(interval - (now - lastPassStart),
                                                          std::chrono::milliseconds(2)));
    return;
  }
  lastPassStart = now;
  if (current) ofAppGlutWindowAccess::pass(*current);
}

void onMouse(int button, int state, int x, int y) {
  if (state == GLUT_DOWN) {
    lastButton = button;
    ofCore::mousePressed(x, y, button);
  } else {
    ofCore::mouseReleased(x, y, button);
  }
}

void onMotion(int x, int y) { ofCore::mouseDragged(x, y, lastButton); }
void onPassiveMotion(int x, int y) { ofCore::mouseMoved(x, y); }
void onKey(unsigned char key, int, int) { ofCore::keyPressed(key); }
void onKeyUp(unsigned char key, int, int) { ofCore::keyReleased(key); }
void onReshape(int w, int h) {
  if (current) ofAppGlutWindowAccess::reshaped(*current, w, h);
  if (ofGetAppPtr()) ofGetAppPtr()->resized(w, h);
}
// Set once the process has begun to exit. GLUT's own exit handler then
// destroys the window, which calls onClose; the exit that this starts must
// carry the status the process is already exiting with. (Letting GLUT's
// teardown run on instead would unload the GL driver and show its leftover
// allocations to the leak checker.)
bool exiting = false;
int exitStatus = 0;
// Set once the one line about a lost window or connection has been said:
// whatever fails on the way out after it says nothing more.
bool displayFailed = false;
void markExiting(int status, void*) {
  exiting = true;
  exitStatus = status;
  advanceExit(kExitPathBegun);
  // Then the exit began in an error handler, maybe in the middle of an Xlib
  // or GLX call, and GLUT's teardown would wait for ever on the locks that
  // this call holds. The exit hook has run by now; the process ends here.
  if (displayFailed) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    _exit(status);
  }
}

// Runs after GLUT's own exit handler: the window's teardown is over.
void markWindowTornDown() { advanceExit(kWindowTornDown); }

// The window's close control ends the program through the usual exit path.
void onClose() {
  std::exit(exiting ? exitStatus : 0);
}

// The program's window, and Xlib's own handler for the errors that are not
// about it.
Window xWindow = 0;
XErrorHandler xlibErrorHandler = nullptr;

// The one line about the display, then the exit path with status 1.
[[noreturn]] __attribute__((format(printf, 1, 2))) void failOnDisplay(const char* format, ...) {
  if (!displayFailed) {
    displayFailed = true;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    ofLog(OF_LOG_FATAL_ERROR, "%s", line);
  }
  std::exit(1);
}

// Whether the resource is one that this connection made: the server gives
// each client a range of ids.
bool madeHere(Display* display, XID id) { return (id & ~display->resource_mask) == display->resource_base; }

// An error about the program's own window means that another client has
// destroyed it: one line, and the exit path with status 1. Until the window
// is known (GLUT is making it), an error about any resource of the
// connection means the same.
int onXError(Display* display, XErrorEvent* error) {
  if (displayFailed) return 0;
  const bool ours = xWindow ? error->resourceid == xWindow : madeHere(display, error->resourceid);
  if (!ours) return xlibErrorHandler ? xlibErrorHandler(display, error) : 0;
  failOnDisplay("the program's window on the X display \"%s\" was destroyed by another client; the program needs "
                "its window to run",
                DisplayString(display));
}

// The connection is gone (the server ended, or a client killed ours): one
// line, and the exit path with status 1.
int onXIOError(Display* display) {
  failOnDisplay("lost the connection to the X display \"%s\"; the program needs a display to run",
                DisplayString(display));
}

// GLUT cannot go on: it could not make the window or its GL context, as when
// the connection is killed while the window is made. One line, and the exit
// path with status 1.
void onGlutError(const char* format, va_list args) {
  char said[256];
  std::vsnprintf(said, sizeof said, format, args);
  failOnDisplay("could not set up the window on the X display \"%s\" (GLUT: %s); the program needs a display to run",
                XDisplayName(nullptr), said);
}
}  // namespace

void ofAppGlutWindow::setupOpenGL(int width, int height, int mode) {
  screenMode = mode;
  wentFullScreen = false;
  if (created) {
    // One GLUT window per process: a later set-up reuses it.
    glutReshapeWindow(width, height);
    glutMainLoopEvent();
    readSize();
    return;
  }
  // The handlers come first: a window destroyed or a connection killed
  // while GLUT sets up must meet them too. Xlib's are process-wide, and GLUT
  // keeps them.
  xlibErrorHandler = XSetErrorHandler(onXError);
  XSetIOErrorHandler(onXIOError);
  glutInitErrorFunc(onGlutError);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    ofLog(OF_LOG_FATAL_ERROR, "cannot open the X display \"%s\"; the program needs a display to run",
          XDisplayName(nullptr));
    std::exit(1);
  }
  int argc = 1;
  char name[] = "bouncer";
  char* argv[] = {name, nullptr};
  std::atexit(markWindowTornDown);
  glutInit(&argc, argv);
  // Runs before GLUT's own exit handler, registered by glutInit, and learns
  // the exit status.
  on_exit(markExiting, nullptr);
  // Closed only now: an X server whose last client leaves resets itself, and
  // GLUT's own connection could meet that reset.
  XCloseDisplay(display);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(width, height);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutCreateWindow("");
  xWindow = glXGetCurrentDrawable();
  created = true;
  readSize();
}

void ofAppGlutWindow::readSize() {
  width = glutGet(GLUT_WINDOW_WIDTH);
  height = glutGet(GLUT_WINDOW_HEIGHT);
}

void ofAppGlutWindow::reshaped(int w, int h) {
  width = w;
  height = h;
}

void ofAppGlutWindow::installCallbacks() {
  current = this;
  glutDisplayFunc(onDisplay);
  glutIdleFunc(manualLoop ? nullptr : onIdle);
  glutMouseFunc(onMouse);
  glutMotionFunc(onMotion);
  glutPassiveMotionFunc(onPassiveMotion);
  glutKeyboardFunc(onKey);
  glutKeyboardUpFunc(onKeyUp);
  glutReshapeFunc(onReshape);
  glutCloseFunc(onClose);
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
  installCallbacks();
  if (!manualLoop) catchTerminationSignals();
  app->setup();
  app->update();
  lastPassStart = Clock::now();
  if (manualLoop) return;
  glutMainLoop();
}

void ofAppGlutWindow::pass() {
  ofCore::update();
  if (screenMode == OF_FULLSCREEN && !wentFullScreen) {
    wentFullScreen = true;
    // GLUT carries out the request in its next round of events; that round
    // runs now, so that this first frame is drawn full screen.
    glutFullScreen();
    glutMainLoopEvent();
    readSize();
  }
  displayFrame();
  if (capture) frame = ofReadBackBuffer(width, height);
  glutSwapBuffers();
  if (manualLoop) glutMainLoopEvent();
}

void ofGlutSetManualLoop(bool manual) { manualLoop = manual; }
void ofGlutPass() {
  if (current) ofAppGlutWindowAccess::pass(*current);
}
void ofGlutSetCapture(bool on) { capture = on; }
const ofFramePixels& ofGlutLastFrame() { return frame; }

int ofAppGlutWindow::getWidth() { return created ? width : 0; }
int ofAppGlutWindow::getHeight() { return created ? height : 0; }

void ofAppGlutWindow::setWindowPosition(int x, int y) {
  if (created) glutPositionWindow(x, y);
}

ofFramePixels ofReadBackBuffer(int width, int height) {
  ofFramePixels frame;
  frame.width = width;
  frame.height = height;
  std::vector<unsigned char> raw(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
  frame.rgb.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; y++) {
    std::copy(raw.begin() + (height - 1 - y) * row, raw.begin() + (height - y) * row, frame.rgb.begin() + y * row);
  }
  return frame;
}
