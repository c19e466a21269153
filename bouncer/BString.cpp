#include "BString.h"

#include <cmath>

#include "BGeometry.h"
#include "TManager.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofSoundPlayer.h"

BString::BString(TManager* m, float x, float y)
    : start(m->addTangible(x, bAboveBottomBand(y), 1)),
      end(m->addTangible(x, bAboveBottomBand(y + 200), 1)),
      manager(m),
      thickness(5),
      sound(new ofSoundPlayer()),
      volume(0.3f),
      phase(0),
      amplitude(0),
      maxAmplitude(70),
      alive(true) {
  // The tone loops from now on, silent until a pluck.
  sound->loadSound("string.wav", false);
  sound->setSpeed(1.0f);
  sound->setVolume(0);
  sound->setLoop(true);
  sound->play();
}

BString::~BString() {
  manager->removeTangible(start);
  manager->removeTangible(end);
  delete sound;
}

void BString::update() {
  // The tone throbs with the vibration; the amplitude is taken before its clamp.
  float f = static_cast<float>(std::sin(static_cast<double>(ofDegToRad(phase))) * amplitude / maxAmplitude);
  sound->setVolume(volume * std::fabs(f));
  sound->setSpeed(getLength() / 200);
  phase = phase + getLength() / 200 * 50;

  amplitude = ofClamp(amplitude, 0, maxAmplitude);
  amplitude = static_cast<float>(amplitude * 0.96);

  if (start->isOutside()) alive = false;
  if (end->isOutside()) alive = false;
}

void BString::draw() {
  ofSetColor(0, 0, 0);
  ofNoFill();

  float length = getLength();
  float half = length / 2;
  float disp = static_cast<float>(std::sin(static_cast<double>(ofDegToRad(phase))) * amplitude);

  ofPushMatrix();
  ofTranslate(start->x, start->y);
  ofRotateZ(ofRadToDeg(getAngle()));
  ofSetLineWidth(2);

  // Ten curves through shaken middle points blur the string as it swings.
  float jitter = amplitude * 0.5f;
  for (int i = 0; i < 10; i++) {
    ofBeginShape();
    ofCurveVertex(0, 0);
    ofCurveVertex(0, 0);
    float r1 = ofRandomf();
    float r2 = ofRandomf();
    ofCurveVertex(half + r2 * jitter, disp + r1 * jitter);
    ofCurveVertex(length, 0);
    ofCurveVertex(length, 0);
    ofEndShape(false);
  }

  ofSetLineWidth(1);
  ofPopMatrix();
}

void BString::playSound(float v) { amplitude = maxAmplitude * v + amplitude; }

bool BString::isPointOver(float px, float py) {
  // Far points are turned away by its box and band before any turning.
  if (hitBox().excludes(px, py)) return false;
  return isCircleOver(px, py, 0);
}

BBandBox BString::hitBox() {
  // The band reaches thickness / 2 to one side and 3/2 thickness to the other.
  float reach = std::fmax(std::fabs(-thickness / 2), std::fabs(-thickness / 2 + 2 * thickness));
  return bBandBox(start->x, start->y, end->x, end->y, reach);
}

// The band runs from thickness/2 on the -v side of the axis to 3/2 thickness
// on the +v side, between the handles; r widens it across.
bool BString::isCircleOver(float px, float py, float r) {
  float length = ofDist(start->x, start->y, end->x, end->y);
  float a = getAngle();
  rotateAround(start->x, start->y, px, py, -a);
  float u = px - start->x;
  float v = py - start->y;
  float lo = -thickness / 2;
  float hi = -thickness / 2 + 2 * thickness;
  return 0 < u && u < length && lo - r < v && v < hi + r;
}

float BString::getAngle() {
  return bSegmentAngle(start->x, start->y, end->x, end->y);
}

float BString::getLength() {
  return bSegmentLength(start->x, start->y, end->x, end->y);
}

void BString::rotateAround(float cx, float cy, float& x, float& y, float a) { bRotateAround(cx, cy, x, y, a); }

void BString::drawLine(float x1, float y1, float x2, float y2, float w) {
  bDrawBar(x1, y1, x2, y2, w);
}
