#pragma once

class Tangible;
class TManager;
class ofSoundPlayer;
struct BBandBox;

// A string between two handles: a looping tone that throbs when a ball
// plucks it, drawn as ten shaking curves.
class BString {
 public:
  BString(TManager* manager, float x, float y);
  ~BString();
  BString(const BString&) = delete;
  BString& operator=(const BString&) = delete;

  void update();
  void draw();
  void playSound(float v);
  bool isPointOver(float px, float py);
  // A box outside which no point is over the string.
  BBandBox hitBox();
  bool isCircleOver(float px, float py, float r);
  float getAngle();
  float getLength();
  void rotateAround(float cx, float cy, float& x, float& y, float angle);
  void drawLine(float x1, float y1, float x2, float y2, float w);

  Tangible* start;
  Tangible* end;
  TManager* manager;
  float thickness;
  ofSoundPlayer* sound;
  float volume;
  float phase;
  float amplitude;
  float maxAmplitude;
  bool alive;
};
