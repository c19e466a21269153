/*
 * Runs an app with no display: running it calls setup and one update, then returns, and each frame
 * or pointer call goes straight to the kit's core.
 */
#include "ofAppHeadlessWindow.h"

#include "ofAppRunnerInternal.h"

// Clears the runner's window, so ofGetWidth returns 0 rather than reach this object.
ofAppHeadlessWindow::~ofAppHeadlessWindow() { ofForgetWindow(this); }

void ofAppHeadlessWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
  app->setup();
  app->update();
}

// Press, drag and release are dropped until the first frame has been displayed.
void ofAppHeadlessWindow::frame() {
  ofCore::update();
  ofCore::display(width, height);
}

void ofAppHeadlessWindow::press(int x, int y, int button) { ofCore::mousePressed(x, y, button); }
void ofAppHeadlessWindow::drag(int x, int y, int button) { ofCore::mouseDragged(x, y, button); }
void ofAppHeadlessWindow::release(int x, int y, int button) { ofCore::mouseReleased(x, y, button); }
void ofAppHeadlessWindow::close() { ofCore::exitApp(); }
