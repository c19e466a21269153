#pragma once

// Turns (x, y) about (cx, cy) by `angle` radians; a positive angle turns from
// +x towards +y, clockwise on the screen. Polar form with float roundings at
// each step; a point at the centre stays where it is.
void bRotateAround(float cx, float cy, float& x, float& y, float angle);

// y held to the inner edge of the bottom band, which still belongs to the
// table: where new walls and strings stop.
float bAboveBottomBand(float y);

// Direction (radians, atan2 in double, positive towards +y) and length of
// the segment from (x1, y1) to (x2, y2), from the float differences.
float bSegmentAngle(float x1, float y1, float x2, float y2);
float bSegmentLength(float x1, float y1, float x2, float y2);

// A bar w thick centred on the segment from (x1, y1) to (x2, y2), cut square
// at both ends, in the current colour and fill mode.
void bDrawBar(float x1, float y1, float x2, float y2, float w);

// The step from p0 to p1 mirrored in the line through (cx, cy) at `angle`:
// both points are turned into the line's frame, the step across the line
// changes sign, and both are turned back. The mirrored step goes to vx, vy.
void bMirrorStep(float cx, float cy, float angle, float p0x, float p0y, float p1x, float p1y, float& vx,
                 float& vy);

// The band of points within `reach` of the segment from (x1, y1) to
// (x2, y2), widened by a margin that covers every float rounding of the hit
// tests of walls and strings: a point that such a test accepts (turned about
// (x1, y1), then compared with 0 < u < length and a band across of at most
// `reach` either side) always lies inside. It lets the hit tests turn away
// far points before any trigonometry, with the same answers. Two tests, the
// second only for points that pass the first: an axis-aligned box around the
// band, then the band itself in its own frame, in double. For non-finite or
// huge coordinates both hold the whole plane, and a NaN point is never
// outside, so those always go to the full test.
struct BBandBox {
  float minX, minY, maxX, maxY;
  // The band's frame: origin, unit direction, the length along it and the
  // reach across it, both already widened by the margin.
  double originX, originY, dirX, dirY, alongMin, alongMax, across;

  // Without branches: the answer for a point is hard to foresee.
  bool isOutside(float x, float y) const { return (x < minX) | (x > maxX) | (y < minY) | (y > maxY); }
  bool isOffBand(float x, float y) const {
    const double dx = x - originX, dy = y - originY;
    const double u = dx * dirX + dy * dirY;
    const double v = dy * dirX - dx * dirY;
    return (u < alongMin) | (u > alongMax) | (v < -across) | (v > across);
  }
  bool excludes(float x, float y) const { return isOutside(x, y) || isOffBand(x, y); }
};
BBandBox bBandBox(float x1, float y1, float x2, float y2, float reach);
