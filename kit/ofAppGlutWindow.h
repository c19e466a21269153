#pragma once
#include <cstddef>
#include <vector>

#include "ofAppBaseWindow.h"

// A picture of the window: RGB, rows from the top.
struct ofFramePixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// The current GL context's back buffer from (0, 0) to (width, height), rows
// turned to run from the top.
ofFramePixels ofReadBackBuffer(int width, int height);

// The program's window on freeglut: double-buffered, an empty title, full
// screen from the first frame it displays in screen mode OF_FULLSCREEN. Each
// pass of its loop is an update, then a display; nothing else draws. SIGINT,
// SIGTERM and SIGHUP end the loop through the exit path with status 128 + the
// signal's number; when the loop cannot come round within a few seconds (the
// X server does not answer), or at a second signal, the process ends with
// that status without it, the audio device closed; a lost display or window
// ends it with one line and status 1.
class ofAppGlutWindow : public ofAppBaseWindow {
 public:
  void setupOpenGL(int width, int height, int screenMode) override;
  void runAppViaInfiniteLoop(ofBaseApp* app) override;
  int getWidth() override;
  int getHeight() override;
  void setWindowPosition(int x, int y) override;
  bool hasGLContext() const override { return created; }
  bool hasGlut() const override { return created; }

  // For tests that step the loop themselves: with manualLoop set,
  // runAppViaInfiniteLoop returns after setup and the first update, and each
  // pass() runs one pass of the loop without waiting.
  bool manualLoop = false;
  void pass();
  // With capture set, every display reads the finished frame back before the
  // buffers are swapped.
  bool capture = false;
  const ofFramePixels& lastFrame() const { return frame; }
  // The size that GLUT reported in its reshape callback.
  void reshaped(int w, int h);

 private:
  void installCallbacks();
  // Asks the X server for the window's size (a round trip).
  void readSize();
  bool created = false;
  // Kept from the last reshape or read: asking GLUT for it every time costs
  // a round trip to the X server.
  int width = 0;
  int height = 0;
  int screenMode = OF_WINDOW;
  ofFramePixels frame;
};
