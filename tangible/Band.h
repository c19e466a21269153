#pragma once
#include "ofAppRunner.h"

// The border band: the strip this many pixels wide along every edge of the
// window. A hold there opens the system menu, and an object dropped there is
// removed.
constexpr int kBandWidth = 120;

// Whether (x, y) lies in the band. Strict: a point exactly kBandWidth pixels
// from an edge is on the table. The window's size is asked anew each time.
inline bool isInBand(float x, float y) {
  return x < kBandWidth || x > ofGetWidth() - kBandWidth || y < kBandWidth || y > ofGetHeight() - kBandWidth;
}
