#include "BWall.h"

#include "BGeometry.h"
#include "TManager.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofSoundPlayer.h"

BWall::BWall(TManager* m, float x, float y)
    : start(m->addTangible(x, bAboveBottomBand(y), 1)),
      end(m->addTangible(x, bAboveBottomBand(y + 200.0f), 1)),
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
  manager->removeTangible(start);
  manager->removeTangible(end);
  delete sound;
}

void BWall::update() {
  // A 200-pixel wall knocks at the sample's own rate; the pitch follows the
  // length, also for a knock that is sounding.
  float speed = getLength() / 200.0f;
  sound->setSpeed(speed);
  if (start->isOutside()) alive = false;
  if (end->isOutside()) alive = false;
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

float BWall::getAngle() {
  return bSegmentAngle(start->x, start->y, end->x, end->y);
}

float BWall::getLength() {
  return bSegmentLength(start->x, start->y, end->x, end->y);
}

bool BWall::isPointOver(float x, float y) {
  // Far points are turned away by its box and band before any turning.
  if (hitBox().excludes(x, y)) return false;
  return isCircleOver(x, y, 0);
}

BBandBox BWall::hitBox() { return bBandBox(start->x, start->y, end->x, end->y, thickness / 2); }

bool BWall::isCircleOver(float x, float y, float r) {
  // In the wall's own frame: u along it from start, v across it.
  float px = x;
  float py = y;
  rotateAround(start->x, start->y, px, py, -getAngle());
  float u = px - start->x;
  float v = py - start->y;
  float length = ofDist(start->x, start->y, end->x, end->y);
  float half = thickness / 2 + r;
  return 0 < u && u < length && -half < v && v < half;
}

void BWall::playSound(float v) {
  // The volume reaches the newest voice too, if it still sounds.
  sound->setVolume(volume * v);
  sound->play();
  hitFlash = true;
}

void BWall::rotateAround(float cx, float cy, float& x, float& y, float a) { bRotateAround(cx, cy, x, y, a); }
