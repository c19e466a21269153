#include "BWall.h"

#include "BBar.h"
#include "BGeometry.h"
#include "Tangible.h"
#include "ofGraphics.h"
#include "ofSoundPlayer.h"

namespace {
// The hit region is the bar as drawn: thickness / 2 to either side.
BBar bar(const BWall& w) { return BBar{w.start, w.end, -w.thickness / 2, w.thickness / 2}; }
}  // namespace

BWall::BWall(TManager* m, float x, float y)
    : start(BBar::addHandle(m, x, y)),
      end(BBar::addHandle(m, x, y + 200.0f)),
      manager(m),
      thickness(20),
      hitFlash(false),
      sound(new ofSoundPlayer()),
      volume(1.0f),
      alive(true) {
  sound->loadSound("wall.wav", false);
  // Loading turns multi-play off, so it goes on afterwards.
  sound->setMultiPlay(true);
  sound->setSpeed(1);
}

BWall::~BWall() {
  bar(*this).removeHandles(manager);
  delete sound;
}

void BWall::update() {
  // A 200-pixel wall knocks at the sample's own rate; the pitch follows the
  // length, also for a knock that is sounding.
  float speed = getLength() / 200.0f;
  sound->setSpeed(speed);
  if (bar(*this).isOutside()) alive = false;
}

void BWall::draw() {
  ofSetColor(0, 0, 0);
  if (hitFlash) {
    ofNoFill();
    hitFlash = false;
  } else {
    ofFill();
  }
  drawLine(start->x, start->y, end->x, end->y, thickness);
}

void BWall::drawLine(float x1, float y1, float x2, float y2, float w) {
  bDrawBar(x1, y1, x2, y2, w);
}

float BWall::getAngle() { return bar(*this).getAngle(); }

float BWall::getLength() { return bar(*this).getLength(); }

bool BWall::isPointOver(float x, float y) { return bar(*this).isPointOver(x, y); }

BBandBox BWall::hitBox() { return bar(*this).hitBox(); }

bool BWall::isCircleOver(float x, float y, float r) { return bar(*this).isCircleOver(x, y, r); }

void BWall::playSound(float v) {
  // The volume reaches the newest voice too, if it still sounds.
  sound->setVolume(volume * v);
  sound->play();
  hitFlash = true;
}

void BWall::rotateAround(float cx, float cy, float& x, float& y, float a) { bRotateAround(cx, cy, x, y, a); }
