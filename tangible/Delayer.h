#pragma once

// A hold opens its menu at the first update that finds more than this many
// counted since the press: the 12th update after it.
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
