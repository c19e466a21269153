// The GLUT window's own loop, run for real (glutMainLoop) in a child process
// on the X display: each pass is one update, then one display, and the first
// frame shown is already full screen. Exposures between passes, the window's
// first map among them, draw nothing of their own.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros clash with its names.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"

namespace {

constexpr int kDraws = 40;
// Asked for smaller than the screen, so that a frame drawn before the window
// went full screen shows in its size.
constexpr int kAskedWidth = 640;
constexpr int kAskedHeight = 480;

// Another client's window maps over ours and goes away again: X asks our
// window to redraw what it covered.
void coverAndUncover() {
  Display* other = XOpenDisplay(nullptr);
  if (!other) return;
  XSetWindowAttributes attrs = {};
  attrs.override_redirect = True;
  Window cover = XCreateWindow(other, DefaultRootWindow(other), 0, 0, 400, 300, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect, &attrs);
  XMapRaised(other, cover);
  XSync(other, False);
  XUnmapWindow(other, cover);
  XDestroyWindow(other, cover);
  XSync(other, False);
  XCloseDisplay(other);
}

// Counts the kit's calls. At each draw it checks that the draw follows its
// own pass's update and that the window, the kit's size and the viewport all
// fill the screen, and prints what is wrong. After kDraws draws it reports
// the counts and ends the process: status 0 when nothing was wrong.
class CountingApp : public ofBaseApp {
 public:
  void update() override {
    updates++;
    if (updates == 10 || updates == 20) coverAndUncover();
  }

  void draw() override {
    draws++;
    // The kit updates once after setup, before its loop; then pass k
    // updates (the (k+1)th update) and draws (the kth draw).
    if (updates != draws + 1) fault("draw %d follows %d updates", draws, updates);
    const int screenW = glutGet(GLUT_SCREEN_WIDTH), screenH = glutGet(GLUT_SCREEN_HEIGHT);
    const int windowW = glutGet(GLUT_WINDOW_WIDTH), windowH = glutGet(GLUT_WINDOW_HEIGHT);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (windowW != screenW || windowH != screenH || ofGetWidth() != screenW || ofGetHeight() != screenH ||
        viewport[2] != screenW || viewport[3] != screenH) {
      fault("draw %d: window %dx%d, kit %dx%d, viewport %dx%d on a %dx%d screen", draws, windowW, windowH,
            ofGetWidth(), ofGetHeight(), viewport[2], viewport[3], screenW, screenH);
    }
    if (draws == kDraws) {
      std::fprintf(stderr, "%d draws after %d updates\n", draws, updates);
      std::exit(faults == 0 ? 0 : 1);
    }
  }

 private:
  template <typename... Args>
  void fault(const char* format, Args... args) {
    faults++;
    std::fprintf(stderr, format, args...);
    std::fputc('\n', stderr);
  }
  int updates = 0;
  int draws = 0;
  int faults = 0;
};

void runTheLoop() {
  ofAppGlutWindow window;
  ofSetupOpenGL(&window, kAskedWidth, kAskedHeight, OF_FULLSCREEN);
  if (glutGet(GLUT_SCREEN_WIDTH) <= kAskedWidth || glutGet(GLUT_SCREEN_HEIGHT) <= kAskedHeight) {
    std::fprintf(stderr, "the screen must be larger than %dx%d\n", kAskedWidth, kAskedHeight);
    std::exit(2);
  }
  ofRunApp(new CountingApp());
}

}  // namespace

TEST(GlutLoopDeathTest, EachPassUpdatesThenDrawsOnceAndTheFirstFrameIsFullScreen) {
  // A fresh process: the test process may already hold its one GLUT window.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // kDraws passes, and the update before the loop.
  const std::string report = std::to_string(kDraws) + " draws after " + std::to_string(kDraws + 1) + " updates";
  EXPECT_EXIT(runTheLoop(), ::testing::ExitedWithCode(0), "^" + report + "\n$");
}
