#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ofAppGlutWindowInternal.h"
#include "ofAppRunnerInternal.h"
#include "ofLog.h"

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
// here; the loop's next step ends the program through the exit path.
volatile sig_atomic_t pendingSignal = 0;
void recordSignal(int signal) { pendingSignal = signal; }

void catchTerminationSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action = {};
    // A signal ignored at start (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

void onIdle() {
  // The status a shell gives a process that a signal ended: 128 + its number.
  if (pendingSignal) ofCore::exitProcess(128 + pendingSignal);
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
void markExiting(int status, void*) {
  exiting = true;
  exitStatus = status;
}

// The window's close control ends the program through the usual exit path.
void onClose() {
  std::exit(exiting ? exitStatus : 0);
}

// The program's window, and Xlib's own handler for the errors that are not
// about it.
Window xWindow = 0;
XErrorHandler xlibErrorHandler = nullptr;
bool windowLost = false;

// An error about the program's own window means that another client has
// destroyed it: one line, and the exit path with status 1. Requests that the
// exit path makes on the lost window fail too and are let go.
int onXError(Display* display, XErrorEvent* error) {
  if (xWindow == 0 || error->resourceid != xWindow) return xlibErrorHandler ? xlibErrorHandler(display, error) : 0;
  if (windowLost) return 0;
  windowLost = true;
  ofLog(OF_LOG_FATAL_ERROR,
        "the program's window on the X display \"%s\" was destroyed by another client; the program needs its window "
        "to run",
        DisplayString(display));
  std::exit(1);
}

// The connection is gone (the server ended, or a client killed ours): one
// line, and the exit path with status 1.
int onXIOError(Display* display) {
  ofLog(OF_LOG_FATAL_ERROR, "lost the connection to the X display \"%s\"; the program needs a display to run",
        DisplayString(display));
  std::exit(1);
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
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    ofLog(OF_LOG_FATAL_ERROR, "cannot open the X display \"%s\"; the program needs a display to run",
          name ? name : "");
    std::exit(1);
  }
  int argc = 1;
  char name[] = "bouncer";
  char* argv[] = {name, nullptr};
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
  xlibErrorHandler = XSetErrorHandler(onXError);
  XSetIOErrorHandler(onXIOError);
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
