#pragma once
#include "ofAppBaseWindow.h"
#include "ofKitInternal.h"

// A window without a display for tests: its size is what the test sets, GL
// calls reach no context, and the test drives the loop and the input itself.
class ofAppHeadlessWindow : public ofAppBaseWindow {
 public:
  explicit ofAppHeadlessWindow(int width = 1280, int height = 1024) : width(width), height(height) {}
  ~ofAppHeadlessWindow() override;
  void setupOpenGL(int, int, int) override {}
  // Calls setup, then update once, and returns.
  void runAppViaInfiniteLoop(ofBaseApp* app) override;
  int getWidth() override { return width; }
  int getHeight() override { return height; }
  void setWindowPosition(int, int) override {}
  bool hasGLContext() const override { return false; }
  bool hasGlut() const override { return false; }

  void setSize(int w, int h) {
    width = w;
    height = h;
  }
  // One pass of the loop: update, then display.
  void frame();
  void frames(int n) {
    for (int i = 0; i < n; i++) frame();
  }
  void press(int x, int y, int button = 0);
  void drag(int x, int y, int button = 0);
  void release(int x, int y, int button = 0);
  // Runs the exit hook now, as the process exit would.
  void close();

 private:
  int width;
  int height;
};
