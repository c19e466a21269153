#pragma once

// A pending press-and-hold.
class Delayer {
 public:
  Delayer(int pointerId, float x, float y) : x(x), y(y), frames(0), pointerId(pointerId) {}

  float x;
  float y;
  float frames;
  int pointerId;
};
