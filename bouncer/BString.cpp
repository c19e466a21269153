#include "BString.h"

#include <cmath>

#include "BBar.h"
#include "BGeometry.h"
#include "Tangible.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofSoundPlayer.h"

namespace {
// The band runs from thickness / 2 on the -v side of the axis to 3/2
// thickness on the +v side, between the handles.
BBar bar(const BString& s) { return BBar{s.start, s.end, -s.thickness / 2, -s.thickness / 2 + 2 * s.thickness}; }
}  // namespace

BString::BString(TManager* m, float x, float y)
    : start(BBar::addHandle(m, x, y)),
      end(BBar::addHandle(m, x, y + 200)),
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
  bar(*this).removeHandles(manager);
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

  if (bar(*this).isOutside()) alive = false;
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

bool BString::isPointOver(float px, float py) { return bar(*this).isPointOver(px, py); }

BBandBox BString::hitBox() { return bar(*this).hitBox(); }

bool BString::isCircleOver(float px, float py, float r) { return bar(*this).isCircleOver(px, py, r); }

float BString::getAngle() { return bar(*this).getAngle(); }

float BString::getLength() { return bar(*this).getLength(); }

void BString::rotateAround(float cx, float cy, float& x, float& y, float a) { bRotateAround(cx, cy, x, y, a); }

void BString::drawLine(float x1, float y1, float x2, float y2, float w) {
  bDrawBar(x1, y1, x2, y2, w);
}
