#include "BWall.h"

#include "BGeometry.h"
#include "TManager.h"
#include "ofSoundPlayer.h"

BWall::BWall(TManager* m, float x, float y)
    : manager(m), thickness(20), hitFlash(false), sound(nullptr), volume(1.0f), alive(true) {
  start = manager->addTangible(x, y, 1);
  end = manager->addTangible(x, y + 200, 1);
  sound = new ofSoundPlayer();
  sound->loadSound("wall.wav", false);
  sound->setMultiPlay(true);
  sound->setSpeed(1);
}

BWall::~BWall() {
  manager->removeTangible(start);
  manager->removeTangible(end);
  delete sound;
}

void BWall::update() {}
void BWall::draw() {}
void BWall::drawLine(float, float, float, float, float) {}
float BWall::getAngle() { return 0; }
float BWall::getLength() { return 0; }
bool BWall::isPointOver(float, float) { return false; }
bool BWall::isCircleOver(float, float, float) { return false; }
void BWall::playSound(float) {}
void BWall::rotateAround(float cx, float cy, float& x, float& y, float a) { bRotateAround(cx, cy, x, y, a); }
