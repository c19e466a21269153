/*
 * A bar spans two table handles, start and end, added through the manager with y passed through
 * bAboveBottomBand. Its angle and length are recomputed from the handles on every call.
 */
#include "BBar.h"

#include "TManager.h"
#include "ofMath.h"

Tangible* BBar::addHandle(TManager* manager, float x, float y) {
  return manager->addTangible(x, bAboveBottomBand(y), 1);
}

void BBar::removeHandles(TManager* manager) const {
  manager->removeTangible(start);
  manager->removeTangible(end);
}

bool BBar::isOutside() const {
  const bool startOutside = start->isOutside();
  const bool endOutside = end->isOutside();
  return startOutside || endOutside;
}

float BBar::getAngle() const { return bSegmentAngle(start->x, start->y, end->x, end->y); }

float BBar::getLength() const { return bSegmentLength(start->x, start->y, end->x, end->y); }

bool BBar::isCircleOver(float x, float y, float r) const {
  float px = x;
  float py = y;
  // Turning the point by minus the bar's angle about start lays the bar along the x axis from
  // start, so u runs along the bar and v across it.
  bRotateAround(start->x, start->y, px, py, -getAngle());
  const float u = px - start->x;
  const float v = py - start->y;
  const float length = ofDist(start->x, start->y, end->x, end->y);
  // The comparisons are strict, so a point exactly at either end, or on an edge widened by r, is
  // not over the bar.
  return 0 < u && u < length && lo - r < v && v < hi + r;
}

bool BBar::isPointOver(float x, float y) const {
  if (hitBox().excludes(x, y)) return false;
  return isCircleOver(x, y, 0);
}
