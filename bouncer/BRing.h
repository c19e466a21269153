#pragma once

// A ring that marks a hit: grows to 95 pixels and fades over 20 frames.
class BRing {
 public:
  BRing(float x, float y, float intensity);
  ~BRing();
  void update();
  float getLife();
  void draw();

  float x;
  float y;
  float radius;
  float age;
  float duration;
  float maxRadius;
  bool alive;
  float intensity;
};
