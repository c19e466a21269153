/*
 * A ball moves by its velocity each update and counts its life down from 480. getLife maps the
 * remaining fraction to a fade that draw uses as the filled disc's share of a fixed 8-pixel
 * outline.
 */
#include "BBall.h"

#include <cmath>

#include "ofGraphics.h"
#include "ofMath.h"

BBall::BBall() : x(0), y(0), vx(0), vy(0), life(480), maxLife(480), radius(8.0f) {}

void BBall::setup(float px, float py, float angle, float speed) {
  x = px;
  y = py;
  vx = static_cast<float>(speed * std::cos(static_cast<double>(angle)));
  vy = static_cast<float>(speed * std::sin(static_cast<double>(angle)));
}

void BBall::update() {
  x = x + vx;
  y = y + vy;
  life = life - 1;
}

float BBall::getLife() {
  float q = static_cast<float>(life) / static_cast<float>(maxLife);
  // At half its life, 0.5^6 ≈ 0.016, so the disc is nearly gone well before the ball ends.
  float p = static_cast<float>(std::pow(static_cast<double>(q), 6.0));
  return ofClamp(p, 0, 1);
}

void BBall::draw() {
  ofSetColor(0, 0, 0);
  ofFill();
  ofCircle(x, y, getLife() * radius);
  ofSetColor(0, 0, 0);
  ofNoFill();
  ofCircle(x, y, radius);
}
