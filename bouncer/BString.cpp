#include "BString.h"

#include "BGeometry.h"
#include "TManager.h"
#include "ofSoundPlayer.h"

BString::BString(TManager* m, float x, float y)
    : manager(m), thickness(5), sound(nullptr), volume(0.3f), phase(0), amplitude(0), maxAmplitude(70),
      alive(true) {
  start = manager->addTangible(x, y, 1);
  end = manager->addTangible(x, y + 200, 1);
  sound = new ofSoundPlayer();
}

BString::~BString() {
  manager->removeTangible(start);
  manager->removeTangible(end);
  delete sound;
}

void BString::update() {}
void BString::draw() {}
void BString::playSound(float) {}
bool BString::isPointOver(float, float) { return false; }
bool BString::isCircleOver(float, float, float) { return false; }
float BString::getAngle() { return 0; }
float BString::getLength() { return 0; }
void BString::rotateAround(float cx, float cy, float& x, float& y, float a) { bRotateAround(cx, cy, x, y, a); }
void BString::drawLine(float, float, float, float, float) {}
