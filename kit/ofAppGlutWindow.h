#pragma once
#include "ofAppBaseWindow.h"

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

 private:
  // GLUT's callbacks and the tests' controls (ofAppGlutWindowInternal.h)
  // reach the two below through it.
  friend struct ofAppGlutWindowAccess;
  // One pass of the loop: an update, then a display.
  void pass();
  // The size that GLUT reported in its reshape callback.
  void reshaped(int w, int h);
  void installCallbacks();
  // Asks the X server for the window's size (a round trip).
  void readSize();
  bool created = false;
  // Kept from the last reshape or read: asking GLUT for it every time costs
  // a round trip to the X server.
  int width = 0;
  int height = 0;
  int screenMode = OF_WINDOW;
};
