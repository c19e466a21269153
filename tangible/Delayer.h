#pragma once

// A hold opens its menu at the first update that finds more than this many
// updates counted since the press, counted before that update adds its own:
// the count reads 11 at the 12th update after the press, which opens it.
constexpr float kHoldUpdates = 10;
// A drag of more than this many pixels from the press point drops the hold.
constexpr float kHoldDistance = 10;

// A pending press-and-hold.
class Delayer {
 public:
  Delayer(int pointerId, float x, float y) : x(x), y(y), frames(0), pointerId(pointerId) {}

  float x;
  float y;
  float frames;
  int pointerId;
};
