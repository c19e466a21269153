#pragma once
// Pictures read back from GL, and the GLUT window's loop stepped by the tests
// and the benchmarks.
#include <cstddef>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofKitInternal.h"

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

// For the GLUT window of the process (there is one), whose loop a test steps
// itself: with the manual loop set, runAppViaInfiniteLoop returns after setup
// and the first update, and each ofGlutPass runs one pass of the loop
// without waiting.
void ofGlutSetManualLoop(bool manual);
void ofGlutPass();
// With capture set, every display reads the finished frame back before the
// buffers are swapped; the last frame read.
void ofGlutSetCapture(bool capture);
const ofFramePixels& ofGlutLastFrame();
