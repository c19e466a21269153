/*
 * Checks BBall's motion and ageing and BRing's growth directly. Then, on a real GL window through
 * GlutApp, it checks what a ring leaves in the colour and line-width state, and reads pixels to
 * check how rings and balls look. Most expected values are worked numbers from the formulas in the
 * test names.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "AppHarness.h"
#include "BBall.h"
#include "BBang.h"
#include "BBouncer.h"
#include "BRing.h"

TEST(Ball, StartsAtRestUntilSetUp) {
  BBall b;
  EXPECT_EQ(b.x, 0);
  EXPECT_EQ(b.y, 0);
  EXPECT_EQ(b.vx, 0);
  EXPECT_EQ(b.vy, 0);
  EXPECT_EQ(b.life, 480);
  EXPECT_EQ(b.maxLife, 480);
  EXPECT_EQ(b.radius, 8.0f);
}

TEST(Ball, SetupTurnsAngleAndSpeedIntoVelocity) {
  struct Case {
    float angle, vx, vy;
  };
  // Velocity is speed times (cos, sin) of the angle. At pi/2, the float rounding of pi leaves vx
  // at -4.37e-7 rather than 0.
  const Case cases[] = {{0, 10, 0},
                        {1.5707964f, -4.3711388e-7f, 10},
                        {3.1415927f, -10, -8.7422777e-7f},
                        {-0.7853982f, 7.0710678f, -7.0710678f}};
  for (const Case& c : cases) {
    BBall b;
    b.setup(12, 34, c.angle, 10);
    EXPECT_EQ(b.x, 12);
    EXPECT_EQ(b.y, 34);
    EXPECT_FLOAT_EQ(b.vx, c.vx) << c.angle;
    EXPECT_FLOAT_EQ(b.vy, c.vy) << c.angle;
  }
}

TEST(Ball, UpdateStepsAndAges) {
  BBall b;
  b.setup(100, 200, 0.5f, 10);
  float vx = b.vx, vy = b.vy;
  b.update();
  EXPECT_EQ(b.x, 100 + vx);
  EXPECT_EQ(b.y, 200 + vy);
  EXPECT_EQ(b.life, 479);
  b.life = 0;
  b.update();
  // life keeps counting below zero, so a ball can be detected as expired.
  EXPECT_EQ(b.life, -1);  // signed: the bang's test is life < 0
}

TEST(Ball, LifeFactorIsSixthPowerOfLifeLeft) {
  struct Case {
    int life;
    float factor;
  };
  // The factor is (life/480)^6. For example, 240 gives 0.5^6 = 0.015625, and 360 gives 0.75^6 =
  // 0.17798.
  const Case cases[] = {{480, 1},          {479, 0.98756f},      {470, 0.88133f},     {450, 0.67893f},
                        {420, 0.44880f},   {360, 0.177979f},     {300, 0.059605f},    {240, 0.015625f},
                        {180, 0.0027809f}, {120, 0.00024414f},   {60, 0.0000038147f}, {0, 0}};
  for (const Case& c : cases) {
    BBall b;
    b.life = c.life;
    EXPECT_NEAR(b.getLife(), c.factor, c.factor * 2e-5) << c.life;
  }
  BBall exact;
  exact.life = 240;
  EXPECT_EQ(exact.getLife(), 0.015625f);
  exact.life = 480;
  EXPECT_EQ(exact.getLife(), 1.0f);
  // Outside 0..480 the factor is clamped.
  exact.life = 600;
  EXPECT_EQ(exact.getLife(), 1.0f);
}

TEST(Ring, GrowsFiveAPixelAFrameAndEndsOnItsTwentiethUpdate) {
  BRing r(10, 20, 0.7f);
  EXPECT_EQ(r.radius, 0);
  EXPECT_EQ(r.age, 0);
  EXPECT_EQ(r.duration, 1.0f);
  EXPECT_EQ(r.maxRadius, 100.0f);
  EXPECT_TRUE(r.alive);
  EXPECT_EQ(r.intensity, 0.7f);
  // Each update adds 0.05 to age, so radius is 100 times age. After 19 updates, age is 0.95 and
  // radius is about 95; the twentieth update reaches 100 and ends the ring.
  for (int k = 1; k <= 19; k++) {
    r.update();
    EXPECT_TRUE(r.alive) << k;
    EXPECT_GE(r.radius, 5.0f * k) << k;
    EXPECT_LE(r.radius, 5.0f * k + 0.00002f) << k;
  }
  EXPECT_FLOAT_EQ(r.age, 0.95000017f);
  r.update();
  EXPECT_FALSE(r.alive);
  EXPECT_EQ(r.radius, 100.0f);
  EXPECT_EQ(r.getLife(), 1.0f);
}

// Reads what a ring leaves in the GL state on the real window.
namespace {
int currentAlpha() {
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  // The alpha is read back as an integer from 0 to 255.
  return static_cast<int>(std::lround(c[3] * 255));
}
float currentLineWidth() {
  GLfloat w;
  glGetFloatv(GL_LINE_WIDTH, &w);
  return w;
}
}  // namespace

TEST(RingDrawing, AlphaFallsWithRadiusScaledByIntensityAndWidthIsReset) {
  GlutApp run;
  // Alpha is about 255 times (1 - radius/100) times intensity. For example, radius 50 gives 127.
  const int expected[20] = {255, 242, 229, 216, 204, 191, 178, 165, 152, 140,
                            127, 114, 101, 89,  76,  63,  50,  38,  25,  12};
  BRing r(640, 512, 1);
  for (int k = 0; k < 20; k++) {
    // The width is set to 5 before each draw, so reading 1 afterwards shows the draw resets it.
    glLineWidth(5);
    r.draw();
    EXPECT_EQ(currentAlpha(), expected[k]) << "drawing " << k + 1;
    EXPECT_EQ(currentLineWidth(), 1.0f) << "drawing " << k + 1;
    r.update();
  }
  struct Case {
    float intensity;
    int alpha;
  };
  for (Case c : {Case{0.5f, 127}, Case{0, 0}, Case{0.98756f, 251}}) {
    BRing fresh(640, 512, c.intensity);
    fresh.draw();
    EXPECT_EQ(currentAlpha(), c.alpha) << c.intensity;
  }
}

TEST(RingDrawing, RingIsAThreePixelOutline) {
  GlutApp run;
  run.app->bouncer->addBang(300, 800);
  BBang* bang = run.app->bouncer->bangs.back();
  bang->addRing(640, 400, 1);
  for (int i = 0; i < 10; i++) run.frame();
  ASSERT_EQ(bang->rings.size(), 1u);
  // Ten frames of 5 pixels each bring the ring to radius 50.
  ASSERT_NEAR(bang->rings[0]->radius, 50, 0.01);  // alpha 127
  const ofFramePixels& f = run.pixels();
  int inked = 0;
  // This scans 13 pixels across the rim on the centre row; 3 to 5 dark ones mean an outline about
  // 3 pixels wide.
  for (int x = 640 + 44; x <= 640 + 56; x++)
    if (darkness(f, x, 400) > 20) inked++;
  EXPECT_GE(inked, 3);
  EXPECT_LE(inked, 5);
  EXPECT_LT(darkness(f, 640, 400), 10);  // hollow
  EXPECT_LT(darkness(f, 640 + 40, 400), 10);
}

TEST(BallPicture, OutlineWithFadingCore) {
  GlutApp run;
  run.app->bouncer->addBang(300, 800);
  BBang* bang = run.app->bouncer->bangs.back();
  bang->createBall();
  BBall* ball = bang->balls.back();
  // Held still far from the bang's own path.
  ball->x = 640;
  ball->y = 300;
  ball->vx = 0;
  ball->vy = 0;
  // The core radius is 8 times the life factor: 8 x 0.88133 = 7.05. Points 5 pixels from the
  // centre therefore fall inside it.
  ball->life = 471;  // drawn at 470: a core of 7.05 pixels
  run.frame();
  const ofFramePixels& young = run.pixels();
  EXPECT_GT(darkness(young, 640, 300), 200);
  EXPECT_GT(darkness(young, 645, 300), 200);
  EXPECT_GT(darkness(young, 640, 295), 200);

  // 8 x 0.0596 = 0.48 pixels, so points 5 pixels out now show only background.
  ball->life = 301;  // drawn at 300: a core of 0.48 pixels
  run.frame();
  const ofFramePixels& old = run.pixels();
  EXPECT_LT(darkness(old, 645, 300), 15);
  EXPECT_LT(darkness(old, 640, 295), 15);
  EXPECT_LT(darkness(old, 636, 304), 15);
  // The outline of radius 8 stays.
  int ring = 0;
  // The darkest pixel just inside and outside radius 8 on the centre row is taken, since the
  // outline may fall on either side.
  for (int x = 646; x <= 650; x++) ring = std::max(ring, darkness(old, x, 300));
  EXPECT_GT(ring, 100);
  int ringUp = 0;
  for (int y = 290; y <= 294; y++) ringUp = std::max(ringUp, darkness(old, 640, y));
  EXPECT_GT(ringUp, 100);
}
