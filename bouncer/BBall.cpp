#include "BBall.h"

BBall::BBall() : x(0), y(0), vx(0), vy(0), life(480), maxLife(480), radius(8.0f) {}
void BBall::setup(float px, float py, float, float) {
  x = px;
  y = py;
}
void BBall::update() { life = life - 1; }
float BBall::getLife() { return 0; }
void BBall::draw() {}
