#pragma once

class Tangible;
class TManager;
class ofSoundPlayer;
struct BBandBox;

// A black bar between two handles that turns balls and knocks when hit.
class BWall {
 public:
  BWall(TManager* manager, float x, float y);
  ~BWall();
  BWall(const BWall&) = delete;
  BWall& operator=(const BWall&) = delete;

  void update();
  void draw();
  void drawLine(float x1, float y1, float x2, float y2, float w);
  float getAngle();
  float getLength();
  bool isPointOver(float x, float y);
  // A box outside which no point is over the wall.
  BBandBox hitBox();
  bool isCircleOver(float x, float y, float r);
  void playSound(float v);
  void rotateAround(float cx, float cy, float& x, float& y, float angle);

  Tangible* start;
  Tangible* end;
  TManager* manager;
  float thickness;
  bool hitFlash;
  ofSoundPlayer* sound;
  float volume;
  bool alive;
};
