#pragma once
#include <vector>

#include "ofGraphics.h"

// One sector of a circle, filled or outlined by the current fill mode, in the
// current colour. The rim point at angle a lies at
// (x + radius cos a, y - radius sin a), so positive angles turn
// counter-clockwise on the screen; the slice runs from the low angle up to the
// high one, through angle 0 when low > high.
void ofCircleSlice(float x, float y, float radius, float lowAngle, float highAngle, bool closed,
                   bool radians);

// The rim points of the last slice, in the order they were submitted.
std::vector<ofPoint> ofCircleSliceLastRim();
