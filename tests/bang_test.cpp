#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AppHarness.h"
#include "BBall.h"
#include "BBang.h"
#include "BBouncer.h"
#include "BRing.h"
#include "TManager.h"
#include "Tangible.h"

namespace {

// A bang added to a running headless app at (640, 512), its head at (740, 512).
struct BangFixture : ::testing::Test {
  HeadlessApp run;
  BBouncer* bouncer() { return run.app->bouncer; }
  BBang* addBang(float x = 640, float y = 512) {
    bouncer()->addBang(x, y);
    return bouncer()->bangs.back();
  }
  void frames(int n) { run.window.frames(n); }
};

// Moves a handle with the pointer: press on it, drag, and let go or not.
void dragHandle(HeadlessApp& run, Tangible* t, int x, int y, bool release) {
  run.pointer.grabAndDrag(*t, x, y);
  if (release) run.pointer.release(x, y);
}

}  // namespace

TEST_F(BangFixture, NewBangHasHeadToTheRightAndPeriod100) {
  BBang* bang = addBang(640, 512);
  EXPECT_EQ(bang->body->x, 640);
  EXPECT_EQ(bang->head->x, 740);
  EXPECT_EQ(bang->head->y, 512);
  // The body stands before the head in the table.
  auto& t = run.app->manager->tangibles;
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], bang->body);
  EXPECT_EQ(t[1], bang->head);
  frames(1);
  EXPECT_EQ(bang->period, 100);
  EXPECT_FLOAT_EQ(bang->angle, 0);
}

TEST_F(BangFixture, PeriodFollowsHeadDistanceInSteps) {
  struct Case {
    float distance;
    int period;
  };
  const Case cases[] = {{0, 25},      {24.9f, 25}, {49.9f, 25},   {50, 50},     {74.9f, 50},
                        {75, 75},     {999.9f, 975}, {1000, 1000}, {1500, 1000}};
  BBang* bang = addBang(640, 512);
  for (const Case& c : cases) {
    bang->head->x = bang->body->x + c.distance;
    bang->head->y = bang->body->y;
    bang->frameCount = 0;
    bang->update();
    EXPECT_EQ(bang->period, c.period) << "distance " << c.distance;
  }
}

TEST_F(BangFixture, AngleFollowsHeadDirection) {
  BBang* bang = addBang(640, 512);
  struct Case {
    float dx, dy, angle;
  };
  const Case cases[] = {{100, 0, 0}, {0, 100, 1.5707964f}, {-100, 0, 3.1415927f}, {0, -100, -1.5707964f},
                        {0, 0, 0}};
  for (const Case& c : cases) {
    bang->head->x = bang->body->x + c.dx;
    bang->head->y = bang->body->y + c.dy;
    bang->update();
    EXPECT_FLOAT_EQ(bang->angle, c.angle) << c.dx << "," << c.dy;
  }
}

TEST_F(BangFixture, FirstBallOnThe101stUpdateThenEvery101TowardsPlusX) {
  BBang* bang = addBang(640, 512);
  std::vector<int> launches;
  size_t seen = 0;
  for (int update = 1; update <= 303; update++) {
    frames(1);
    EXPECT_GE(bang->frameCount, 0);
    EXPECT_LE(bang->frameCount, bang->period);
    if (bang->balls.size() > seen) launches.push_back(update);
    seen = bang->balls.size();
  }
  EXPECT_EQ(launches, (std::vector<int>{101, 202, 303}));
  // The first ball has flown 202 steps of 10 pixels along +x.
  BBall* first = bang->balls.front();
  EXPECT_EQ(first->vx, 10);
  EXPECT_EQ(first->vy, 0);
  EXPECT_FLOAT_EQ(first->x, 640 + 10 * 203);
  EXPECT_EQ(first->y, 512);
  // The newest has been moved once, in the update that launched it.
  BBall* last = bang->balls.back();
  EXPECT_EQ(last->x, 650);
  EXPECT_EQ(last->life, 479);
}

TEST_F(BangFixture, HeadBroughtNearerLaunchesAtOnce) {
  BBang* bang = addBang(640, 512);
  frames(60);
  ASSERT_EQ(bang->frameCount, 60);
  ASSERT_TRUE(bang->balls.empty());
  bang->head->x = 690;  // period 50, below the count
  frames(1);
  EXPECT_EQ(bang->period, 50);
  EXPECT_EQ(bang->balls.size(), 1u);
  EXPECT_EQ(bang->frameCount, 0);
  frames(50);
  EXPECT_EQ(bang->balls.size(), 1u);
  frames(1);
  EXPECT_EQ(bang->balls.size(), 2u);
}

TEST_F(BangFixture, HeadOnBodyFiresEvery26UpdatesAndHoldsAtMost19Balls) {
  BBang* bang = addBang(640, 512);
  bang->head->x = 640;
  size_t most = 0;
  int launches = 0;
  size_t seen = 0;
  for (int i = 0; i < 26 * 60; i++) {
    frames(1);
    if (bang->balls.size() > seen) launches++;
    seen = bang->balls.size();
    most = std::max(most, bang->balls.size());
  }
  EXPECT_EQ(bang->period, 25);
  EXPECT_EQ(launches, 60);
  EXPECT_EQ(most, 19u);
  EXPECT_EQ(bang->balls.back()->vx, 10);  // angle 0 for a head on the body
}

TEST_F(BangFixture, LongestPeriodHoldsAtMostOneBall) {
  BBang* bang = addBang(140, 512);
  bang->head->x = 1140;
  frames(1001);  // the first ball leaves on the 1001st update
  ASSERT_EQ(bang->period, 1000);
  ASSERT_EQ(bang->balls.size(), 1u);
  size_t most = 0;
  int empty = 0;
  for (int i = 0; i < 1001 * 2; i++) {
    frames(1);
    most = std::max(most, bang->balls.size());
    if (bang->balls.empty()) empty++;
  }
  EXPECT_EQ(most, 1u);
  EXPECT_EQ(empty, 521 * 2);
}

TEST_F(BangFixture, BallsLiveFor480Frames) {
  BBang* bang = addBang(640, 512);
  bang->createBall();
  BBall* ball = bang->balls.back();
  bang->updateBalls();
  EXPECT_EQ(ball->life, 479);
  for (int i = 0; i < 479; i++) bang->updateBalls();
  ASSERT_EQ(bang->balls.size(), 1u);
  EXPECT_EQ(ball->life, 0);
  bang->updateBalls();
  EXPECT_TRUE(bang->balls.empty());
}

TEST_F(BangFixture, RingIsRemovedByItsTwentiethUpdateBeforeReachingRadius100) {
  BBang* bang = addBang(640, 512);
  bang->addRing(300, 300, 1);
  for (int update = 1; update <= 19; update++) {
    bang->updateRings();
    ASSERT_EQ(bang->rings.size(), 1u) << update;
    EXPECT_LT(bang->rings[0]->radius, 95.1f);
  }
  bang->updateRings();
  EXPECT_TRUE(bang->rings.empty());
}

TEST_F(BangFixture, HeadFollowsHeldBody) {
  BBang* bang = addBang(640, 512);
  frames(1);
  dragHandle(run, bang->body, 700, 560, false);
  frames(1);
  EXPECT_EQ(bang->head->x, 800);
  EXPECT_EQ(bang->head->y, 560);
  run.window.drag(710, 570);
  frames(1);
  EXPECT_EQ(bang->head->x, 810);
  EXPECT_EQ(bang->head->y, 570);
  // Held still: the head stays where it is.
  frames(3);
  EXPECT_EQ(bang->head->x, 810);
  // Moved and let go between two updates: the head stays behind.
  run.window.drag(720, 600);
  run.window.release(720, 600);
  frames(1);
  EXPECT_EQ(bang->body->x, 720);
  EXPECT_EQ(bang->body->y, 600);
  EXPECT_EQ(bang->head->x, 810);
  EXPECT_EQ(bang->head->y, 570);
  EXPECT_TRUE(bang->alive);
}

TEST_F(BangFixture, BodyMovedBeforeFirstUpdateCarriesHead) {
  BBang* bang = addBang(640, 512);
  dragHandle(run, bang->body, 600, 450, false);
  frames(1);
  EXPECT_EQ(bang->head->x, 700);
  EXPECT_EQ(bang->head->y, 450);
  // The period and angle of that update measured to the head's old place.
  // (600, 450) to (740, 512): 153.1 pixels.
  EXPECT_EQ(bang->period, 150);
  EXPECT_NEAR(bang->angle, 0.416898, 1e-6);  // 23.9 degrees below the x axis
}

TEST_F(BangFixture, HeadCarriedBeyondWindowIsClampedNextFrame) {
  BBang* bang = addBang(640, 512);
  frames(1);
  dragHandle(run, bang->body, 1200, 512, false);
  frames(1);
  EXPECT_EQ(bang->head->x, 1300);  // drawn there in this frame
  frames(1);
  EXPECT_EQ(bang->head->x, 1280 - 12.5f);
}

TEST_F(BangFixture, BodyReleasedInBandKillsBang) {
  struct Case {
    int x, y;
    bool dies;
  };
  const int w = 1280, h = 1024;
  const Case cases[] = {{119, 512, true},       {120, 512, false},      {w - 119, 512, true},
                        {w - 120, 512, false},  {640, 119, true},       {640, 120, false},
                        {640, h - 119, true},   {640, h - 120, false}};
  for (const Case& c : cases) {
    BBang* bang = addBang(640, 512);
    frames(1);
    dragHandle(run, bang->body, c.x, c.y, true);
    frames(1);
    EXPECT_EQ(bang->alive, !c.dies) << c.x << "," << c.y;
    // Drawn once more, then deleted with its handles by the next update.
    frames(1);
    EXPECT_EQ(bouncer()->bangs.size(), c.dies ? 0u : 1u) << c.x << "," << c.y;
    EXPECT_EQ(run.app->manager->tangibles.size(), c.dies ? 0u : 2u);
    bouncer()->cleanup();
    ASSERT_TRUE(run.app->manager->tangibles.empty());
  }
}

TEST_F(BangFixture, HeldBodyInBandLivesUntilReleased) {
  BBang* bang = addBang(640, 512);
  frames(1);
  dragHandle(run, bang->body, 60, 60, false);
  frames(5);
  EXPECT_TRUE(bang->alive);
  run.window.release(60, 60);
  frames(1);
  EXPECT_FALSE(bang->alive);
}

TEST_F(BangFixture, HeadInBandKillsNothing) {
  BBang* bang = addBang(640, 512);
  frames(1);
  dragHandle(run, bang->head, 1250, 1000, true);
  frames(3);
  EXPECT_EQ(bang->head->x, 1250);
  EXPECT_TRUE(bang->alive);
  EXPECT_EQ(bouncer()->bangs.size(), 1u);
}

TEST_F(BangFixture, DeadBangTakesItsBallsAndRings) {
  BBang* bang = addBang(640, 512);
  bang->head->x = 670;  // period 25
  frames(200);
  ASSERT_GE(bang->balls.size(), 7u);
  bang->addRing(300, 300, 1);
  bang->addRing(310, 300, 0.5f);
  dragHandle(run, bang->body, 100, 512, true);
  frames(2);
  EXPECT_TRUE(bouncer()->bangs.empty());
  EXPECT_TRUE(run.app->manager->tangibles.empty());
}

// Pictures on the real GL window.

TEST(BangPicture, ProgressDiscGrowsOnBodyUnderItsHandle) {
  GlutApp run;
  run.app->bouncer->addBang(640, 512);
  BBang* bang = run.app->bouncer->bangs.back();
  const int cx = 640, cy = 512;
  // Off the line to the head (which runs along y = 512).
  auto dark = [&](int dy) { return darkness(run.pixels(), cx, cy + dy); };
  run.frame();  // frameCount 1: a disc of radius 0.125
  EXPECT_LT(dark(3), 15);
  for (int i = 0; i < 49; i++) run.frame();
  ASSERT_EQ(bang->frameCount, 50);  // radius 6.25
  EXPECT_GT(dark(3), 30);
  EXPECT_LT(dark(8), 15);
  for (int i = 0; i < 50; i++) run.frame();
  ASSERT_EQ(bang->frameCount, 100);  // radius 12.5
  EXPECT_GT(dark(3), 30);
  EXPECT_GT(dark(8), 30);
  run.frame();  // a ball leaves: radius 0
  ASSERT_EQ(bang->frameCount, 0);
  EXPECT_LT(dark(3), 15);
  EXPECT_LT(dark(8), 15);
  // The handle's translucent white lies over the disc: not full black.
  for (int i = 0; i < 100; i++) run.frame();
  EXPECT_LT(dark(3), 120);
}

TEST(BangPicture, LineToHeadWhiteHeadDiscAndLabel) {
  GlutApp run;
  run.app->bouncer->addBang(400, 300);
  run.frame();
  const ofFramePixels& f = run.pixels();
  auto darkestNear = [&](int x0, int y0) {
    int d = 0;
    for (int y = y0 - 1; y <= y0 + 1; y++)
      for (int x = x0 - 1; x <= x0 + 1; x++) d = std::max(d, darkness(f, x, y));
    return d;
  };
  // The black line between body and head, outside both handles.
  EXPECT_GT(darkestNear(450, 300), 100);
  // The faint circle through the head, left of the body.
  int faint = darkestNear(300, 300);
  EXPECT_GT(faint, 5);
  EXPECT_LT(faint, 100);
  // The beat label "4" above and right of the head's centre, well inside the
  // head's disc (its outline is 10 pixels out).
  int darkest = 0;
  for (int y = 292; y <= 299; y++)
    for (int x = 501; x <= 508; x++)
      if ((x - 500) * (x - 500) + (y - 300) * (y - 300) < 64) darkest = std::max(darkest, darkness(f, x, y));
  EXPECT_GT(darkest, 30);
  // Below and left of the head's centre only the white disc shows.
  for (int y = 302; y <= 306; y++)
    for (int x = 494; x <= 498; x++) EXPECT_LT(darkness(f, x, y), 15) << x << "," << y;
}
