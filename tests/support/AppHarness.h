#pragma once
// Runs the application as the frame loop would: on the headless window for
// logic, or on a real GL window on the X display for pictures.
#include <string>

#include "Pointer.h"
#include "ofAppGlutWindowInternal.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunnerInternal.h"
#include "testApp.h"

// setup, the first update and one displayed frame (after which pointer input
// is accepted). The destructor runs the exit hook, as the process exit would.
class HeadlessApp {
 public:
  explicit HeadlessApp(int width = 1280, int height = 1024);
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  ofAppHeadlessWindow window;
  testApp* app;
  Pointer pointer{[this] { window.frame(); }};
};

// The one GLUT window of the test process, stepped by hand, every frame read
// back. The destructor runs the exit hook.
class GlutApp {
 public:
  // With `displayFirstFrame` false the first frame is left to the test.
  explicit GlutApp(bool displayFirstFrame = true, int width = 1280, int height = 1024);
  ~GlutApp();
  GlutApp(const GlutApp&) = delete;
  GlutApp& operator=(const GlutApp&) = delete;

  void frame() { ofGlutPass(); }
  const ofFramePixels& pixels() const { return ofGlutLastFrame(); }
  static ofAppGlutWindow& window();

  testApp* app;
  Pointer pointer{[this] { frame(); }};
};

// Colour helpers for picture checks.
struct Rgb {
  int r, g, b;
};
Rgb pixelAt(const ofFramePixels& frame, int x, int y);
// Darkness 0 (white) to 255 (black): 255 minus the mean channel.
int darkness(const ofFramePixels& frame, int x, int y);
// Writes the frame as a PNG file, for looking at a failing picture.
bool savePng(const ofFramePixels& frame, const std::string& path);
