#pragma once
// The frame loop's steps and the kit's hold on the running app and its
// window: for the windows and the tests, not for the program.
#include "ofAppRunner.h"
#include "ofKitInternal.h"

ofBaseApp* ofGetAppPtr();
// A window that goes away is forgotten by the kit.
void ofForgetWindow(ofAppBaseWindow* window);

// The interval that ofSetFrameRate set, in ms.
int ofGetFrameIntervalMs();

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
