#pragma once
// The hit tests of walls and strings computed the plain way, with no
// shortcut: turn the point about the start handle into the object's own
// frame, then compare. What the fast tests must agree with, point for point.
#include "BGeometry.h"
#include "BString.h"
#include "BWall.h"
#include "Tangible.h"
#include "ofMath.h"

inline bool plainWallHit(BWall* wall, float x, float y) {
  float px = x, py = y;
  bRotateAround(wall->start->x, wall->start->y, px, py, -wall->getAngle());
  float u = px - wall->start->x;
  float v = py - wall->start->y;
  float length = ofDist(wall->start->x, wall->start->y, wall->end->x, wall->end->y);
  return 0 < u && u < length && -wall->thickness / 2 < v && v < wall->thickness / 2;
}

inline bool plainStringHit(BString* string, float x, float y) {
  float length = ofDist(string->start->x, string->start->y, string->end->x, string->end->y);
  float px = x, py = y;
  bRotateAround(string->start->x, string->start->y, px, py, -string->getAngle());
  float u = px - string->start->x;
  float v = py - string->start->y;
  float t = string->thickness;
  return 0 < u && u < length && -t / 2 < v && v < -t / 2 + 2 * t;
}
