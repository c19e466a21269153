#include "ofCircleSlice.h"

#include <GL/gl.h>

#include <cmath>

#include "ofGraphics.h"
#include "ofMath.h"

namespace {
// Room for the largest circle resolution.
ofPoint rim[1024];
int rimCount = 0;
}  // namespace

void ofCircleSlice(float x, float y, float radius, float lowAngle, float highAngle, bool closed,
                   bool radians) {
  if (!ofIsCircleResolutionSet()) ofSetupCircle();
  const bool outline = ofGetFill() == OF_OUTLINE;
  const bool smooth = ofGetSmoothing() && outline;
  if (smooth) ofStartSmoothing();

  const bool wrap = lowAngle > highAngle;
  if (!radians) {
    lowAngle = ofDegToRad(lowAngle);
    highAngle = ofDegToRad(highAngle);
  }
  const int n = ofGetCircleResolution();
  const float span =
      wrap ? static_cast<float>((OF_TWO_PI - lowAngle) + highAngle) : highAngle - lowAngle;
  const float step = span / (n - 1);

  rimCount = n;
  float a = lowAngle;
  for (int i = 0; i < n; i++) {
    rim[i].x = static_cast<float>(x + radius * std::cos(static_cast<double>(a)));
    rim[i].y = static_cast<float>(y - radius * std::sin(static_cast<double>(a)));
    a = a + step;
  }

  GLenum primitive = !outline ? GL_TRIANGLE_FAN : (closed ? GL_LINE_LOOP : GL_LINE_STRIP);
  glBegin(primitive);
  glVertex2f(x, y);
  for (int i = 0; i < n; i++) glVertex2f(rim[i].x, rim[i].y);
  glEnd();

  if (smooth) ofEndSmoothing();
}

std::vector<ofPoint> ofCircleSliceLastRim() { return std::vector<ofPoint>(rim, rim + rimCount); }
