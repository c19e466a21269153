#include "BBang.h"

#include <cmath>

#include "BBall.h"
#include "BBouncer.h"
#include "BGeometry.h"
#include "BRing.h"
#include "BString.h"
#include "BWall.h"
#include "TManager.h"
#include "Tangible.h"
#include "ofGraphics.h"
#include "ofMath.h"

BBang::BBang(BBouncer* b, TManager* m, float x, float y)
    : manager(m), bouncer(b), lastBodyX(x), lastBodyY(y), frameCount(0), period(100), angle(0), alive(true) {
  // The body first, so that where the squares overlap a press takes the head.
  body = manager->addTangible(x, y, 1);
  head = manager->addTangible(x + 100, y, 1);
}

// The handles go back to the table before the balls and rings are freed.
BBang::~BBang() {
  manager->removeTangible(body);
  manager->removeTangible(head);
  for (BBall* b : balls) delete b;
  balls.clear();
  for (BRing* r : rings) delete r;
  rings.clear();
}

void BBang::update() {
  // Period: 25 frames per full 25 pixels of head distance, within 25..1000.
  float d = getHeadDistance();
  int k = static_cast<int>(d / 25);
  period = static_cast<int>(ofClamp(static_cast<float>(25 * k), 25, 1000));
  angle = getHeadAngle();

  // A ball every period + 1 updates; at once when the period fell below the count.
  frameCount = frameCount + 1;
  if (frameCount > period) {
    frameCount = 0;
    createBall();
  }

  // The head keeps its offset from the body while the body is held.
  if (body->grabbed) {
    head->x = head->x + (body->x - lastBodyX);
    head->y = head->y + (body->y - lastBodyY);
  }
  lastBodyX = body->x;
  lastBodyY = body->y;

  updateBalls();
  updateRings();
  ballsWallsCollision();
  ballsStringsCollision();

  if (body->isOutside()) alive = false;
}

void BBang::draw() {
  const float side = body->side;
  ofSetColor(0, 0, 0);
  ofFill();
  ofCircle(body->x, body->y, static_cast<float>(frameCount) / period * side / 2);
  ofLine(body->x, body->y, head->x, head->y);

  ofSetColor(0, 0, 0, 50);
  ofNoFill();
  ofCircle(body->x, body->y, getHeadDistance());

  ofFill();
  ofSetColor(255, 255, 255);
  ofCircle(head->x, head->y, 10);
  ofSetColor(0, 0, 0, 200);
  ofNoFill();
  ofCircle(head->x, head->y, 10);

  ofSetColor(0, 0, 0);
  ofDrawBitmapString(ofToString(period / 25, 0), head->x, head->y);

  drawBalls();
  drawRings();
}

void BBang::createBall() {
  BBall* ball = new BBall();
  ball->setup(body->x, body->y, angle, 10);
  balls.push_back(ball);
}

void BBang::updateBalls() {
  for (auto it = balls.begin(); it != balls.end();) {
    BBall* ball = *it;
    ball->update();
    if (ball->life < 0) {
      delete ball;
      it = balls.erase(it);
    } else {
      ++it;
    }
  }
}

void BBang::updateRings() {
  for (auto it = rings.begin(); it != rings.end();) {
    BRing* ring = *it;
    ring->update();
    if (!ring->alive) {
      delete ring;
      it = rings.erase(it);
    } else {
      ++it;
    }
  }
}

void BBang::drawBalls() {
  for (BBall* ball : balls) ball->draw();
}

void BBang::drawRings() {
  for (BRing* ring : rings) ring->draw();
}

void BBang::addRing(float x, float y, float intensity) { rings.push_back(new BRing(x, y, intensity)); }

namespace {
// The objects' hit boxes for one pass, in list order, written over the last
// pass's; returns the first. Nothing moves a handle while the passes run, so
// the boxes hold for the whole pass; a point that its box excludes cannot
// hit, and needs no hit test at all.
template <typename T>
const BBandBox* fillHitBoxes(const std::vector<T*>& objects, std::vector<BBandBox>& boxes) {
  boxes.resize(objects.size());
  BBandBox* box = boxes.data();
  for (T* object : objects) *box++ = object->hitBox();
  return boxes.data();
}
}  // namespace

// Walls look one step ahead: a ball whose next position lies over a wall
// has its velocity mirrored in the wall's line. The mirror is taken in the
// wall's own frame, both points turned about the start handle and back.
// No break after a hit: several walls may turn one ball in one frame.
void BBang::ballsWallsCollision() {
  const std::vector<BWall*>& walls = bouncer->walls;
  const BBandBox* wallBoxes = fillHitBoxes(walls, boxes);
  for (BBall* ball : balls) {
    for (size_t i = 0; i < walls.size(); i++) {
      BWall* wall = walls[i];
      float p0x = ball->x;
      float p0y = ball->y;
      float p1x = ball->x + ball->vx;
      float p1y = ball->y + ball->vy;
      // The box is isPointOver's own first test; the exact test follows.
      if (wallBoxes[i].excludes(p1x, p1y)) continue;
      const float cx = wall->start->x;
      const float cy = wall->start->y;
      if (!wall->isCircleOver(p1x, p1y, 0)) continue;

      addRing(p0x, p0y, ball->getLife());
      wall->playSound(ball->getLife());

      bMirrorStep(cx, cy, wall->getAngle(), p0x, p0y, p1x, p1y, ball->vx, ball->vy);
    }
  }
}

// Strings look at the present centre and leave the ball's course alone.
void BBang::ballsStringsCollision() {
  const std::vector<BString*>& strings = bouncer->strings;
  const BBandBox* stringBoxes = fillHitBoxes(strings, boxes);
  for (BBall* ball : balls) {
    for (size_t i = 0; i < strings.size(); i++) {
      // As isPointOver: the box, then the exact test.
      if (stringBoxes[i].excludes(ball->x, ball->y)) continue;
      BString* string = strings[i];
      if (!string->isCircleOver(ball->x, ball->y, 0)) continue;
      addRing(ball->x, ball->y, ball->getLife());
      string->playSound(ball->getLife());
    }
  }
}

float BBang::getHeadDistance() { return ofDist(body->x, body->y, head->x, head->y); }

float BBang::getHeadAngle() { return bSegmentAngle(body->x, body->y, head->x, head->y); }

void BBang::rotateAround(float cx, float cy, float& x, float& y, float a) { bRotateAround(cx, cy, x, y, a); }

float BBang::scal(float x1, float y1, float x2, float y2) { return x1 * x2 + y1 * y2; }
