#include "BBang.h"

#include "BBall.h"
#include "BGeometry.h"
#include "BRing.h"
#include "TManager.h"

BBang::BBang(BBouncer* b, TManager* m, float x, float y)
    : manager(m), bouncer(b), lastBodyX(x), lastBodyY(y), frameCount(0), period(100), angle(0), alive(true) {
  body = manager->addTangible(x, y, 1);
  head = manager->addTangible(x + 100, y, 1);
}

BBang::~BBang() {
  manager->removeTangible(body);
  manager->removeTangible(head);
  for (BBall* b : balls) delete b;
  balls.clear();
  for (BRing* r : rings) delete r;
  rings.clear();
}

void BBang::update() {}
void BBang::draw() {}
void BBang::createBall() {}
void BBang::updateBalls() {}
void BBang::updateRings() {}
void BBang::drawBalls() {}
void BBang::drawRings() {}
void BBang::addRing(float x, float y, float intensity) { rings.push_back(new BRing(x, y, intensity)); }
void BBang::ballsWallsCollision() {}
void BBang::ballsStringsCollision() {}
float BBang::getHeadDistance() { return 0; }
float BBang::getHeadAngle() { return 0; }
void BBang::rotateAround(float cx, float cy, float& x, float& y, float a) { bRotateAround(cx, cy, x, y, a); }
float BBang::scal(float x1, float y1, float x2, float y2) { return x1 * x2 + y1 * y2; }
