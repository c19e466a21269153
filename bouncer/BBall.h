#pragma once

// A ball: flies one step a frame and fades over its 480 frames.
class BBall {
 public:
  BBall();
  void setup(float x, float y, float angle, float speed);
  void update();
  // (life / maxLife) to the power 6, clamped to 0..1.
  float getLife();
  void draw();

  float x;
  float y;
  float vx;
  float vy;
  int life;
  int maxLife;
  float radius;
};
