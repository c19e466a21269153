#pragma once

class ofBaseApp;

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1 };

// A window runs the frame loop for one application.
class ofAppBaseWindow {
 public:
  virtual ~ofAppBaseWindow() {}
  virtual void setupOpenGL(int width, int height, int screenMode) = 0;
  // Calls setup, then update once, then runs the frame loop.
  virtual void runAppViaInfiniteLoop(ofBaseApp* app) = 0;
  virtual int getWidth() = 0;
  virtual int getHeight() = 0;
  virtual void setWindowPosition(int x, int y) = 0;
  // Whether GL calls reach a real context, and whether GLUT is running.
  virtual bool hasGLContext() const = 0;
  virtual bool hasGlut() const = 0;
};
