#pragma once
// The drawing state as the frame loop sets it and the tests read it.
#include <vector>

#include "ofGraphics.h"
#include "ofKitInternal.h"

// Back to the defaults of a new window: background grey 200, colour opaque
// white, filled, no circle resolution set, smoothing and blending off.
void ofResetDrawingState();

// The stored background colour, 0..255 each.
void ofGetBackground(int& r, int& g, int& b);
// Clears colour and depth with the stored background colour.
void ofClearWithBackground();

// Switches off the line smoothing that ofEndSmoothing left on for the next
// outline; the end of each frame calls it.
void ofSettleSmoothing();

// The points that the last ofEndShape drew.
const std::vector<ofPoint>& ofGetLastShapePoints();
