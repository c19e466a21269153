/*
 * Draws a circular sector as one vertex array: the centre followed by as many rim points as the
 * current circle resolution. The array is a triangle fan when filled, and a line loop or strip
 * when outlined. The vertices stay in a file-scope buffer after the call, and ofCircleSliceLastRim
 * copies them back out; each call overwrites them. Smoothing is switched on only for outlines.
 */
#include "ofCircleSlice.h"

#include <cmath>

#include "ofGraphics.h"
#include "ofMath.h"

namespace {
// The centre, then room for the rim at the largest circle resolution.
ofPoint vertices[1 + 1024];
ofPoint* const rim = vertices + 1;
int rimCount = 0;
}  // namespace

void ofCircleSlice(float x, float y, float radius, float lowAngle, float highAngle, bool closed,
                   bool radians) {
  if (!ofIsCircleResolutionSet()) ofSetupCircle();
  const bool outline = ofGetFill() == OF_OUTLINE;
  const bool smooth = ofGetSmoothing() && outline;
  if (smooth) ofStartSmoothing();

  // The wrap test runs before the degree conversion; the conversion keeps the order, so the
  // outcome is the same.
  const bool wrap = lowAngle > highAngle;
  if (!radians) {
    lowAngle = ofDegToRad(lowAngle);
    highAngle = ofDegToRad(highAngle);
  }
  const int n = ofGetCircleResolution();
  // A wrapping slice runs up through angle 0. For example, low 3pi/2 to high pi/2 spans pi.
  const float span =
      wrap ? static_cast<float>((OF_TWO_PI - lowAngle) + highAngle) : highAngle - lowAngle;
  // Dividing by n-1 puts the first rim point exactly at the low angle and the last exactly at the
  // high one.
  const float step = span / (n - 1);

  vertices[0] = {x, y};
  rimCount = n;
  float a = lowAngle;
  for (int i = 0; i < n; i++) {
    rim[i].x = static_cast<float>(x + radius * std::cos(static_cast<double>(a)));
    rim[i].y = static_cast<float>(y - radius * std::sin(static_cast<double>(a)));
    a = a + step;
  }

  const ofPrimitiveMode mode =
      !outline ? OF_PRIMITIVE_TRIANGLE_FAN : (closed ? OF_PRIMITIVE_LINE_LOOP : OF_PRIMITIVE_LINE_STRIP);
  // Outlined, the centre vertex leads the strip, so an open outline includes the radius to the
  // first rim point. Closing it adds the radius back from the last point.
  ofDrawPrimitive(mode, vertices, 1 + n);

  if (smooth) ofEndSmoothing();
}

std::vector<ofPoint> ofCircleSliceLastRim() { return std::vector<ofPoint>(rim, rim + rimCount); }
