/*
 * Builds the two test harnesses on the kit's runner and adds pixel helpers for read-back frames.
 * The headless harness runs setup and one frame in its constructor. The GLUT harness switches to a
 * manual, captured loop and leaves each later frame to the test.
 */
#include "AppHarness.h"

#include "Pixels.h"

HeadlessApp::HeadlessApp(int width, int height) : window(width, height) {
  ofSetupOpenGL(&window, width, height, OF_FULLSCREEN);
  app = new testApp();
  ofRunApp(app);
  window.frame();
}

HeadlessApp::~HeadlessApp() { window.close(); }

ofAppGlutWindow& GlutApp::window() {
  // A function-local static gives every GlutApp of the process the same GLUT window, created on
  // first use.
  static ofAppGlutWindow instance;
  return instance;
}

GlutApp::GlutApp(bool displayFirstFrame, int width, int height) {
  ofGlutSetManualLoop(true);
  ofGlutSetCapture(true);
  ofSetupOpenGL(&window(), width, height, OF_WINDOW);
  app = new testApp();
  ofRunApp(app);
  if (displayFirstFrame) frame();
}

GlutApp::~GlutApp() { ofCore::exitApp(); }

Rgb pixelAt(const ofFramePixels& frame, int x, int y) {
  const unsigned char* p = frame.at(x, y);
  return {p[0], p[1], p[2]};
}

int darkness(const ofFramePixels& frame, int x, int y) { return darkness(frame.at(x, y)); }

bool savePng(const ofFramePixels& frame, const std::string& path) {
  return savePng(path, frame.width, frame.height, frame.rgb.data());
}
