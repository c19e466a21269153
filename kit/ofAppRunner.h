#pragma once
#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"

constexpr int OF_KEY_ESC = 27;

// Sets up the window. First opens /dev/null on any of the standard streams
// (0, 1, 2) that the process was started without.
void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int screenMode);
// Takes ownership of the application, registers the exit hook, seeds the
// random generator and hands the application to the window's loop. With the
// GLUT window it never returns, unless its loop is stepped by hand (see the
// internal ofGlutSetManualLoop). Pointer input reaches the app only once the
// first frame has been displayed; Escape ends the process with status 0. The
// exit hook, at the process exit, closes the sound system, calls the app's
// exit(), notifies the exit event and deletes the app.
void ofRunApp(ofBaseApp* app);

// The window's size as the window last learnt it: for the GLUT window, from
// GLUT's reshape callback (and a read when the window is made or turned full
// screen); for the headless window, the size the test set.
int ofGetWidth();
int ofGetHeight();
void ofSetWindowPosition(int x, int y);

// A pass of the frame loop begins at least 1000 / fps ms (truncated) after
// the previous one began.
void ofSetFrameRate(int fps);
