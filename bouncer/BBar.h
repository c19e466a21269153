#pragma once

#include <algorithm>
#include <cmath>

#include "BGeometry.h"
#include "Tangible.h"

class TManager;

// What a wall and a string share: two handles from the table and a band
// across the line from `start` to `end`, from `lo` to `hi` (v, positive
// towards +y when the bar points along +x). Made on demand from the object's
// own fields; it owns nothing.
struct BBar {
  // A handle for a new bar at (x, y), held above the bottom band.
  static Tangible* addHandle(TManager* manager, float x, float y);

  // Hands `start`, then `end`, back to the table.
  void removeHandles(TManager* manager) const;
  // Whether either handle lies in the border band; both are asked.
  bool isOutside() const;

  float getAngle() const;
  float getLength() const;
  // A box outside which no point is over the band. Inline: the collision
  // passes take every object's box in every pass.
  BBandBox hitBox() const {
    return bBandBox(start->x, start->y, end->x, end->y, std::max(std::fabs(lo), std::fabs(hi)));
  }
  // In the bar's own frame, turned about `start`: 0 < u < length and
  // lo - r < v < hi + r, all strict; r widens the band across, not along.
  bool isCircleOver(float x, float y, float r) const;
  // The box turns far points away before any turning; then the exact test.
  bool isPointOver(float x, float y) const;

  Tangible* start;
  Tangible* end;
  float lo;
  float hi;
};
