#pragma once
#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"

constexpr int OF_KEY_ESC = 27;

// Sets up the window. First opens /dev/null on any of the standard streams
// (0, 1, 2) that the process was started without.
void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int screenMode);
// Takes ownership of the application, registers the exit hook, seeds the
// random generator and hands the application to the window's loop. With the
// GLUT window it never returns.
void ofRunApp(ofBaseApp* app);

ofBaseApp* ofGetAppPtr();
// A window that goes away is forgotten by the kit.
void ofForgetWindow(ofAppBaseWindow* window);

// The window's size as the window last learnt it: for the GLUT window, from
// GLUT's reshape callback (and a read when the window is made or turned full
// screen); for the headless window, the size the test set.
int ofGetWidth();
int ofGetHeight();
void ofSetWindowPosition(int x, int y);

// A pass of the frame loop begins at least 1000 / fps ms (truncated) after
// the previous one began.
void ofSetFrameRate(int fps);
int ofGetFrameIntervalMs();

bool ofHasGLContext();
bool ofHasGlut();

// The steps of the frame loop, shared by the windows.
namespace ofCore {
void update();
// Viewport to the window's size and a pixel projection with the origin top
// left and y down.
void setupScreen(int width, int height);
// The screen set up, a clear with the background colour, then the app's draw.
void display(int width, int height);
// Pointer input is ignored until the first frame has been displayed; then it
// reaches the app's callback first and the kit's event after it.
void mousePressed(int x, int y, int button);
void mouseDragged(int x, int y, int button);
void mouseReleased(int x, int y, int button);
void mouseMoved(int x, int y);
// Escape ends the process with status 0 after the callback and the event.
void keyPressed(int key);
void keyReleased(int key);
// Ends the process with `status` (Escape, a termination signal): the process
// exit runs the exit hook below.
[[noreturn]] void exitProcess(int status);
// The exit hook: close the sound system, the app's exit(), the exit event,
// delete the app. Runs once per app; later calls do nothing.
void exitApp();
}  // namespace ofCore
