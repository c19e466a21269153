#include "BGeometry.h"

#include <cmath>

#include "Band.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"

void bRotateAround(float cx, float cy, float& x, float& y, float angle) {
  // Each step is worked out in double and stored as a float.
  float dx = x - cx;
  float dy = y - cy;
  float a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) +
                               static_cast<double>(angle));
  float d = static_cast<float>(
      std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) + static_cast<double>(dy) * static_cast<double>(dy)));
  double cosA = std::cos(static_cast<double>(a));
  double sinA = std::sin(static_cast<double>(a));
  x = static_cast<float>(static_cast<double>(cx) + static_cast<double>(d) * cosA);
  y = static_cast<float>(static_cast<double>(cy) + static_cast<double>(d) * sinA);
}

BBandBox bBandBox(float x1, float y1, float x2, float y2, float reach) {
  // Why the margin holds. With S the sum of the magnitudes below and e = 2^-24
  // the float rounding unit, a point that the turned test accepts has (u, v)
  // within length + reach of the pivot, and the point itself lies within
  // reach + 30 e S of the segment: the turn's distance and angle roundings
  // (angle error at most 2^-22 radian, the sum of two angles in -2pi..2pi
  // stored as a float), the roundings of the differences and of the turned
  // point, and the segment's float angle and length each add a few e times
  // S. The same holds along the segment: u lies in 0..length, and the float
  // length differs from the true one by a few e times S. The margin gives
  // S / 2^14, more than thirty times that, which also covers the rounding of
  // the box's own bounds; the band's frame is worked out in double from the
  // float coordinates, with errors far below it. Below 1e15 no float product
  // of these coordinates overflows.
  const double scale = std::fabs(static_cast<double>(x1)) + std::fabs(static_cast<double>(y1)) +
                       std::fabs(static_cast<double>(x2)) + std::fabs(static_cast<double>(y2)) +
                       std::fabs(static_cast<double>(reach));
  BBandBox box;
  // The whole plane, in both tests.
  const float inf = HUGE_VALF;
  box.minX = box.minY = -inf;
  box.maxX = box.maxY = inf;
  box.originX = box.originY = 0;
  box.dirX = 1;
  box.dirY = 0;
  box.alongMin = -HUGE_VAL;
  box.alongMax = HUGE_VAL;
  box.across = HUGE_VAL;
  if (!(scale < 1e15)) return box;

  const double slack = scale * 0x1p-14 + 0x1p-10;
  const double margin = std::fabs(static_cast<double>(reach)) + slack;
  box.minX = static_cast<float>(std::fmin(x1, x2) - margin);
  box.minY = static_cast<float>(std::fmin(y1, y2) - margin);
  box.maxX = static_cast<float>(std::fmax(x1, x2) + margin);
  box.maxY = static_cast<float>(std::fmax(y1, y2) + margin);

  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  // A segment of length 0 has no direction: the box alone serves.
  if (length > 0) {
    box.originX = x1;
    box.originY = y1;
    box.dirX = dx / length;
    box.dirY = dy / length;
    box.alongMin = -slack;
    box.alongMax = length + slack;
    box.across = margin;
  }
  return box;
}

void bMirrorStep(float cx, float cy, float angle, float p0x, float p0y, float p1x, float p1y, float& vx,
                 float& vy) {
  bRotateAround(cx, cy, p0x, p0y, -angle);
  bRotateAround(cx, cy, p1x, p1y, -angle);
  const float dx = p1x - p0x;
  const float dy = p1y - p0y;
  p1x = p0x + dx;
  p1y = p0y - dy;
  bRotateAround(cx, cy, p0x, p0y, angle);
  bRotateAround(cx, cy, p1x, p1y, angle);
  vx = p1x - p0x;
  vy = p1y - p0y;
}

float bAboveBottomBand(float y) {
  const float limit = static_cast<float>(ofGetHeight() - kBandWidth);
  return y > limit ? limit : y;
}

float bSegmentAngle(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  return static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

float bSegmentLength(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

void bDrawBar(float x1, float y1, float x2, float y2, float w) {
  ofPushMatrix();
  ofTranslate(x1, y1);
  ofRotateZ(ofRadToDeg(bSegmentAngle(x1, y1, x2, y2)));
  ofRect(0, -w / 2, ofDist(x1, y1, x2, y2), w);
  ofPopMatrix();
}
