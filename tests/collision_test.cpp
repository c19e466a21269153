#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "BBall.h"
#include "BBang.h"
#include "BBouncer.h"
#include "BGeometry.h"
#include "BRing.h"
#include "BString.h"
#include "BWall.h"
#include "Tangible.h"
#include "ofAppRunnerInternal.h"
#include "ofSoundPlayerInternal.h"

namespace {

struct Segment {
  float x1, y1, x2, y2;
};

struct Hit {
  float x, y, intensity;
};

// What one update did: the rings it made (in order); for each wall whether
// it flashed, the knocks it started (new voices of its player) and their
// volume; each string's amplitude and the volume of its loop.
struct Step {
  std::vector<Hit> rings;
  std::vector<bool> flashed;
  std::vector<int> knocks;
  std::vector<float> knockVolume;
  std::vector<float> amplitude;
  std::vector<float> loopVolume;
};

// A running app with a bang parked far from the action (its first own ball
// would leave only on the 101st update) and balls placed by hand.
struct CollisionFixture : ::testing::Test {
  HeadlessApp run;
  BBang* bang = nullptr;

  void SetUp() override {
    bouncer()->addBang(1000, 850);
    bang = bouncer()->bangs.back();
  }
  BBouncer* bouncer() { return run.app->bouncer; }

  BWall* addWall(Segment s) {
    bouncer()->addWall(s.x1, s.y1);
    BWall* w = bouncer()->walls.back();
    w->start->x = s.x1;
    w->start->y = s.y1;
    w->end->x = s.x2;
    w->end->y = s.y2;
    return w;
  }
  BString* addString(Segment s) {
    bouncer()->addString(s.x1, s.y1);
    BString* str = bouncer()->strings.back();
    str->start->x = s.x1;
    str->start->y = s.y1;
    str->end->x = s.x2;
    str->end->y = s.y2;
    return str;
  }
  BBall* addBall(float x, float y, float vx, float vy, int life = 480) {
    BBall* b = new BBall();
    b->x = x;
    b->y = y;
    b->vx = vx;
    b->vy = vy;
    b->life = life;
    bang->balls.push_back(b);
    return b;
  }

  // One frame of the loop, read between the update and the drawing (which
  // clears the walls' flash).
  Step step() {
    std::vector<int> voices;
    for (BWall* w : bouncer()->walls) voices.push_back(ofSoundGetVoiceCount(*w->sound));
    ofCore::update();
    Step s;
    for (BRing* r : bang->rings)
      if (r->age == 0) s.rings.push_back({r->x, r->y, r->intensity});
    for (size_t i = 0; i < bouncer()->walls.size(); i++) {
      BWall* w = bouncer()->walls[i];
      s.flashed.push_back(w->hitFlash);
      s.knocks.push_back(i < voices.size() ? ofSoundGetVoiceCount(*w->sound) - voices[i] : 0);
      s.knockVolume.push_back(w->sound->getVolume());
    }
    for (BString* str : bouncer()->strings) {
      s.amplitude.push_back(str->amplitude);
      s.loopVolume.push_back(str->sound->getVolume());
    }
    ofCore::display(ofGetWidth(), ofGetHeight());
    return s;
  }
};

// The vertical wall from (300, 300) down to (300, 500): its bar spans x from
// 290 to 310.
const Segment kWall = {300, 300, 300, 500};

struct WallCase {
  const char* name;
  std::vector<Segment> walls;
  float x, y, vx, vy;  // the ball before the first update
  int life;
  int steps;
  std::vector<int> hitSteps;     // updates (from 1) that knock
  std::vector<int> ringsPerHit;  // rings made in each of those updates
  float endVx, endVy, endX, endY;
};

std::vector<WallCase> wallCases() {
  std::vector<int> alongSteps;
  for (int i = 1; i <= 18; i++) alongSteps.push_back(i);
  return {
      {"head-on from the left", {kWall}, 275, 400, 10, 0, 480, 2, {1}, {1}, -10, 0, 275, 400},
      {"head-on from the right", {kWall}, 325, 400, -10, 0, 480, 2, {1}, {1}, 10, 0, 325, 400},
      {"inside the bar along the wall", {kWall}, 300, 305, 0, 10, 480, 21, alongSteps,
       std::vector<int>(18, 1), 0, 10, 300, 515},
      {"in its last frame", {kWall}, 275, 400, 10, 0, 1, 1, {1}, {1}, -10, 0, 285, 400},
      {"at the start handle", {kWall}, 294, 292, 6, 8, 480, 2, {1}, {1}, -6, 8, 294, 308},
      {"mid-wall, same course", {kWall}, 294, 392, 6, 8, 480, 2, {1}, {1}, -6, 8, 294, 408},
      // Into a corner: the first wall's turn leaves the next position in the
      // second wall, which turns it again in the same pass.
      {"into a corner", {kWall, {200, 400, 400, 400}}, 275, 375, 10, 10, 480, 2, {1}, {2}, -10, -10, 275,
       375},
  };
}

}  // namespace

// The shared turning routine: polar form, float roundings at each step.
TEST(RotateAround, TurnsClockwiseOnScreenAboutTheCentre) {
  struct Case {
    float cx, cy, x, y, angle, ex, ey;
  };
  const float quarter = 1.5707964f;  // pi / 2 as a float
  const Case cases[] = {
      {0, 0, 10, 0, quarter, -4.371139e-7f, 10},        // +x turns towards +y
      {300, 300, 300, 400, -quarter, 400, 300},         // into a vertical wall's frame
      {300, 300, 295, 400, -quarter, 400, 305},
      {100, 100, 103, 104, 1.0f, 98.25502f, 104.68562f},
      {50, 60, 50, 60, 2.5f, 50, 60},                   // the centre stays put
  };
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    bRotateAround(c.cx, c.cy, x, y, c.angle);
    EXPECT_FLOAT_EQ(x, c.ex) << c.x << "," << c.y << " by " << c.angle;
    EXPECT_FLOAT_EQ(y, c.ey) << c.x << "," << c.y << " by " << c.angle;
  }
  // Turning there and back returns the point up to rounding.
  float x = 295, y = 400;
  bRotateAround(300, 300, x, y, -quarter);
  bRotateAround(300, 300, x, y, quarter);
  EXPECT_FLOAT_EQ(x, 295);
  EXPECT_FLOAT_EQ(y, 400);
}

TEST_F(CollisionFixture, WallScenarios) {
  for (const WallCase& c : wallCases()) {
    SCOPED_TRACE(c.name);
    bouncer()->cleanup();
    bouncer()->addBang(1000, 850);
    bang = bouncer()->bangs.back();
    std::vector<BWall*> walls;
    for (const Segment& s : c.walls) walls.push_back(addWall(s));
    BBall* ball = addBall(c.x, c.y, c.vx, c.vy, c.life);

    size_t hit = 0;
    for (int k = 1; k <= c.steps; k++) {
      Step s = step();
      bool expectHit = hit < c.hitSteps.size() && c.hitSteps[hit] == k;
      int knocks = 0;
      for (int n : s.knocks) knocks += n;
      if (!expectHit) {
        EXPECT_TRUE(s.rings.empty()) << "update " << k;
        EXPECT_EQ(knocks, 0) << "update " << k;
        for (bool f : s.flashed) EXPECT_FALSE(f) << "update " << k;
        continue;
      }
      // One knock for each ring: the voices are still sounding, since the
      // test's output is mixed only on demand.
      EXPECT_EQ(knocks, c.ringsPerHit[hit]) << "update " << k;
      // Rings at the ball's present centre with its life factor; the knock's
      // volume is that factor too.
      ASSERT_EQ(s.rings.size(), static_cast<size_t>(c.ringsPerHit[hit])) << "update " << k;
      for (const Hit& r : s.rings) {
        EXPECT_EQ(r.x, ball->x);
        EXPECT_EQ(r.y, ball->y);
        EXPECT_EQ(r.intensity, ball->getLife());
      }
      bool anyFlash = false;
      for (size_t i = 0; i < walls.size(); i++) {
        if (!s.flashed[i]) continue;
        anyFlash = true;
        EXPECT_FLOAT_EQ(s.knockVolume[i], ball->getLife());
      }
      EXPECT_TRUE(anyFlash) << "update " << k;
      hit++;
    }
    EXPECT_EQ(hit, c.hitSteps.size());
    ASSERT_EQ(bang->balls.size(), 1u);
    EXPECT_NEAR(ball->vx, c.endVx, 1e-4);
    EXPECT_NEAR(ball->vy, c.endVy, 1e-4);
    EXPECT_NEAR(ball->x, c.endX, 1e-3);
    EXPECT_NEAR(ball->y, c.endY, 1e-3);
  }
}

TEST_F(CollisionFixture, FirstHitOfTheWallScenarioInDetail) {
  BWall* wall = addWall(kWall);
  BBall* ball = addBall(275, 400, 10, 0);
  Step s = step();
  EXPECT_EQ(ball->x, 285);  // the update moved it; the pass never does
  ASSERT_EQ(s.rings.size(), 1u);
  EXPECT_EQ(s.rings[0].x, 285);
  EXPECT_EQ(s.rings[0].y, 400);
  EXPECT_NEAR(s.rings[0].intensity, 0.98756f, 1e-5);
  EXPECT_TRUE(s.flashed[0]);
  EXPECT_EQ(s.knocks[0], 1);
  EXPECT_NEAR(wall->sound->getVolume(), 0.98756f, 1e-5);
  // The ring is drawn once at radius 0 before its first update.
  EXPECT_EQ(bang->rings.back()->radius, 0);
  step();
  EXPECT_NEAR(bang->rings.back()->radius, 5, 1e-4);
  EXPECT_NEAR(ball->x, 275, 1e-3);
}

TEST_F(CollisionFixture, LastFrameBallMakesSilentInvisibleRingButFlashes) {
  addWall(kWall);
  BBall* ball = addBall(275, 400, 10, 0, 1);
  Step s = step();
  EXPECT_EQ(ball->life, 0);
  ASSERT_EQ(s.rings.size(), 1u);
  EXPECT_EQ(s.rings[0].intensity, 0);
  EXPECT_TRUE(s.flashed[0]);
  EXPECT_EQ(s.knocks[0], 1);
  EXPECT_EQ(s.knockVolume[0], 0);
  // The ball is gone with the next update; its ring lives its 20 frames.
  step();
  EXPECT_TRUE(bang->balls.empty());
  for (int i = 0; i < 18; i++) step();
  EXPECT_EQ(bang->rings.size(), 1u);
  step();
  EXPECT_TRUE(bang->rings.empty());
}

TEST_F(CollisionFixture, StringCrossedOnceRingsAndPlucksOnce) {
  BString* str = addString({400, 200, 400, 600});
  BBall* ball = addBall(375, 400, 10, 0);
  std::vector<Hit> rings;
  int plucks = 0;
  float before = str->amplitude;
  float pluckLife = 0;
  for (int k = 0; k < 3; k++) {  // the ball at 385, 395, 405
    Step s = step();
    rings.insert(rings.end(), s.rings.begin(), s.rings.end());
    if (s.amplitude[0] > before) {
      plucks++;
      pluckLife = ball->getLife();
    }
    before = s.amplitude[0];
  }
  EXPECT_EQ(ball->x, 405);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].x, 395);
  EXPECT_EQ(rings[0].y, 400);
  EXPECT_EQ(plucks, 1);
  EXPECT_GT(pluckLife, 0.9f);
  // The ball passes through untouched.
  EXPECT_EQ(ball->vx, 10);
  EXPECT_EQ(ball->vy, 0);
}

TEST_F(CollisionFixture, WallBeforeStringInOneFrame) {
  // The string's band spans x from 392.5 to 402.5; the wall's bar from 400 to 420.
  BString* str = addString({400, 200, 400, 600});
  addWall({410, 300, 410, 500});
  BBall* ball = addBall(385, 400, 10, 0);
  Step s = step();
  ASSERT_EQ(ball->x, 395);
  ASSERT_EQ(s.rings.size(), 2u);
  for (const Hit& r : s.rings) {
    EXPECT_EQ(r.x, 395);
    EXPECT_EQ(r.y, 400);
  }
  EXPECT_TRUE(s.flashed[0]);
  EXPECT_EQ(s.knocks[0], 1);
  EXPECT_GT(str->amplitude, 60);
  EXPECT_NEAR(ball->vx, -10, 1e-4);
}

TEST_F(CollisionFixture, AllWallRingsComeBeforeStringRings) {
  addString({400, 200, 400, 600});
  addWall({410, 300, 410, 500});
  // First in the list: crosses only the string. Second: hits only the wall.
  addBall(385, 250, 10, 0);
  addBall(435, 450, -10, 0);
  Step s = step();
  ASSERT_EQ(s.rings.size(), 2u);
  EXPECT_EQ(s.rings[0].x, 425);
  EXPECT_EQ(s.rings[0].y, 450);
  EXPECT_EQ(s.rings[1].x, 395);
  EXPECT_EQ(s.rings[1].y, 250);
}

TEST_F(CollisionFixture, StringPlucksAddUpAndScaleWithLife) {
  // Two balls in the band in one frame: two rings, two plucks.
  BString* str = addString({400, 200, 400, 600});
  BBall* a = addBall(385, 300, 10, 0, 241);
  addBall(385, 500, 10, 0, 241);
  Step s = step();
  ASSERT_EQ(s.rings.size(), 2u);
  EXPECT_FLOAT_EQ(s.rings[0].intensity, a->getLife());
  EXPECT_NEAR(str->amplitude, 2 * 70 * 0.015625f, 1e-4);
}

// Over many random walls and courses, a ball within 1000 pixels of the start
// handle leaves with its speed kept to within 0.01 and its course mirrored.
TEST_F(CollisionFixture, ReflectionKeepsSpeedOverRandomWalls) {
  BWall* wall = addWall(kWall);
  BBall* ball = addBall(0, 0, 0, 0);
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> unit(0, 1);
  const double pi = 3.14159265358979323846;
  int tried = 0;
  double worst = 0;
  while (tried < 20000) {
    double sx = 20 + unit(rng) * 1240, sy = 20 + unit(rng) * 984;
    double theta = (unit(rng) * 2 - 1) * pi;
    double len = 30 + unit(rng) * 970;
    double u = 10 + unit(rng) * (len - 20), v = (unit(rng) * 2 - 1) * 8;
    double c = std::cos(theta), sn = std::sin(theta);
    // Next position inside the bar; the ball comes from any direction.
    double p1x = sx + u * c - v * sn, p1y = sy + u * sn + v * c;
    double phi = unit(rng) * 2 * pi;
    float vx = static_cast<float>(10 * std::cos(phi)), vy = static_cast<float>(10 * std::sin(phi));
    float x = static_cast<float>(p1x - vx), y = static_cast<float>(p1y - vy);
    if (std::hypot(x - sx, y - sy) > 1000) continue;

    wall->start->x = static_cast<float>(sx);
    wall->start->y = static_cast<float>(sy);
    wall->end->x = static_cast<float>(sx + len * c);
    wall->end->y = static_cast<float>(sy + len * sn);
    ball->x = x;
    ball->y = y;
    ball->vx = vx;
    ball->vy = vy;
    size_t rings = bang->rings.size();
    bang->ballsWallsCollision();
    ASSERT_EQ(bang->rings.size(), rings + 1) << "trial " << tried;
    tried++;

    double in = std::hypot(vx, vy), out = std::hypot(ball->vx, ball->vy);
    worst = std::max(worst, std::fabs(out - in));
    ASSERT_LT(std::fabs(out - in), 0.01) << "trial " << tried;
    double a = std::atan2(wall->end->y - wall->start->y, wall->end->x - wall->start->x);
    double mx = vx * std::cos(2 * a) + vy * std::sin(2 * a);
    double my = vx * std::sin(2 * a) - vy * std::cos(2 * a);
    ASSERT_NEAR(ball->vx, mx, 0.01) << "trial " << tried;
    ASSERT_NEAR(ball->vy, my, 0.01) << "trial " << tried;
  }
  RecordProperty("worstSpeedError", std::to_string(worst));
}

// The instrument as a whole: a bang's own balls knock on a wall at every hit
// and make a string they cross throb.
TEST_F(CollisionFixture, BangAimedAtWallAndStringPlays) {
  bouncer()->cleanup();
  bouncer()->addBang(300, 512);  // head at (400, 512): a ball every 101 updates along +x
  bang = bouncer()->bangs.back();
  BString* str = addString({500, 400, 500, 600});
  BWall* wall = addWall({700, 400, 700, 600});
  int flashes = 0, knocks = 0, rings = 0;
  float loudest = 0;
  std::vector<float> loop;
  for (int k = 1; k <= 101 * 3 + 40; k++) {
    Step s = step();
    if (s.flashed[0]) flashes++;
    knocks += s.knocks[0];
    rings += static_cast<int>(s.rings.size());
    loudest = std::max(loudest, s.amplitude[0]);
    loop.push_back(s.loopVolume[0]);
  }
  // Three balls, each crossing the string at x = 500 and knocking once at
  // x = 690; the first two also cross the string again on their way back.
  EXPECT_EQ(flashes, 3);
  EXPECT_EQ(knocks, 3);
  EXPECT_EQ(rings, 3 + 5);
  EXPECT_GT(loudest, 50);
  for (BBall* b : bang->balls) EXPECT_LE(b->x, 700);
  // The string's loop throbs: its volume rises and falls after the plucks.
  int turns = 0;
  for (size_t i = 2; i < loop.size(); i++)
    if ((loop[i - 1] - loop[i - 2]) * (loop[i] - loop[i - 1]) < 0) turns++;
  EXPECT_GT(*std::max_element(loop.begin(), loop.end()), 0.05f);
  EXPECT_GT(turns, 10);
  // The knocks are heard: the mixed output carries their energy.
  ASSERT_GE(ofSoundGetVoiceCount(*wall->sound), 1);
  str->sound->setVolume(0);
  std::vector<float> out(4410);
  ASSERT_EQ(ofSoundRender(out.data(), static_cast<int>(out.size())), static_cast<int>(out.size()));
  double energy = 0;
  for (float v : out) energy += static_cast<double>(v) * v;
  EXPECT_GT(energy / out.size(), 1e-4);
}
