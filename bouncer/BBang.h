#pragma once
#include <vector>

#include "BGeometry.h"

class Tangible;
class TManager;
class BBouncer;
class BBall;
class BRing;

// A ball emitter: a body handle and a head handle that sets the beat and the
// direction.
class BBang {
 public:
  BBang(BBouncer* bouncer, TManager* manager, float x, float y);
  ~BBang();
  BBang(const BBang&) = delete;
  BBang& operator=(const BBang&) = delete;

  void update();
  void draw();
  void createBall();
  void updateBalls();
  void updateRings();
  void drawBalls();
  void drawRings();
  void addRing(float x, float y, float intensity);
  void ballsWallsCollision();
  void ballsStringsCollision();
  float getHeadDistance();
  float getHeadAngle();
  void rotateAround(float cx, float cy, float& x, float& y, float angle);
  float scal(float x1, float y1, float x2, float y2);

  Tangible* body;
  Tangible* head;
  TManager* manager;
  BBouncer* bouncer;
  float lastBodyX;
  float lastBodyY;
  int frameCount;
  int period;
  float angle;
  bool alive;
  std::vector<BBall*> balls;
  std::vector<BRing*> rings;
  // The collision passes' hit boxes, refilled by each pass; the storage is
  // kept, so that a pass allocates nothing once it has grown.
  std::vector<BBandBox> boxes;
};
