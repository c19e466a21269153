#include "BRing.h"

#include "ofGraphics.h"
#include "ofMath.h"

BRing::BRing(float px, float py, float i)
    : x(px), y(py), radius(0), age(0), duration(1.0f), maxRadius(100.0f), alive(true), intensity(i) {}

BRing::~BRing() {}

void BRing::update() {
  // The step is a double constant; the sum is rounded back to float, which
  // makes the 20th step reach 1.0000001 and end the ring.
  age = static_cast<float>(age + 0.05);
  if (age >= duration) alive = false;
  radius = getLife() * maxRadius;
}

float BRing::getLife() { return ofClamp(age / duration, 0, 1); }

void BRing::draw() {
  // In double throughout: at radius 40.000004 this gives 152, not 153.
  int a = static_cast<int>((255 - static_cast<double>(radius) / maxRadius * 255) * intensity);
  ofSetColor(0, 0, 0, a);
  ofSetLineWidth(3);
  ofNoFill();
  ofCircle(x, y, radius);
  ofSetLineWidth(1);
}
