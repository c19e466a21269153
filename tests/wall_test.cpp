#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "BBouncer.h"
#include "BWall.h"
#include "ScratchDir.h"
#include "TManager.h"
#include "VoiceReadings.h"
#include "ofSoundPlayerInternal.h"

namespace {

// The app with one wall added through the bouncer.
struct WallOnTable {
  explicit WallOnTable(float x = 300, float y = 300, int height = 1024) : run(1280, height) {
    run.app->bouncer->addWall(x, y);
    wall = run.app->bouncer->walls.back();
  }
  void place(float x1, float y1, float x2, float y2) {
    wall->start->x = x1;
    wall->start->y = y1;
    wall->end->x = x2;
    wall->end->y = y2;
  }
  HeadlessApp run;
  BWall* wall;
};

struct HitCase {
  float x1, y1, x2, y2;  // start and end handle
  float px, py;
  float r;  // 0: a point
  bool over;
};

}  // namespace

TEST(Wall, HitRegionIsTheBarWithoutItsEdges) {
  const HitCase cases[] = {
      // Angle 0, from (200, 300) to (400, 300).
      {200, 300, 400, 300, 300, 290.5f, 0, true},
      {200, 300, 400, 300, 300, 309.5f, 0, true},
      {200, 300, 400, 300, 200.5f, 300, 0, true},
      {200, 300, 400, 300, 399.5f, 300, 0, true},
      {200, 300, 400, 300, 300, 290, 0, false},
      {200, 300, 400, 300, 300, 310, 0, false},
      {200, 300, 400, 300, 200, 300, 0, false},
      {200, 300, 400, 300, 400, 300, 0, false},
      // Angle pi/2, as created: from (300, 300) down to (300, 500).
      {300, 300, 300, 500, 291, 400, 0, true},
      {300, 300, 300, 500, 309, 400, 0, true},
      {300, 300, 300, 500, 289, 400, 0, false},
      {300, 300, 300, 500, 311, 400, 0, false},
      {300, 300, 300, 500, 300, 299, 0, false},
      {300, 300, 300, 500, 300, 501, 0, false},
      // Angle pi, from (400, 300) to (200, 300).
      {400, 300, 200, 300, 300, 291, 0, true},
      {400, 300, 200, 300, 300, 309, 0, true},
      {400, 300, 200, 300, 201, 300, 0, true},
      {400, 300, 200, 300, 399, 300, 0, true},
      {400, 300, 200, 300, 300, 289, 0, false},
      {400, 300, 200, 300, 300, 311, 0, false},
      {400, 300, 200, 300, 199, 300, 0, false},
      {400, 300, 200, 300, 401, 300, 0, false},
      // A slanted wall, 3-4-5: (300, 300) to (420, 460), length 200.
      {300, 300, 420, 460, 360, 380, 0, true},
      {300, 300, 420, 460, 360 + 8 * 0.8f, 380 - 8 * 0.6f, 0, true},
      {300, 300, 420, 460, 360 + 12 * 0.8f, 380 - 12 * 0.6f, 0, false},
      {300, 300, 420, 460, 298, 298, 0, false},
      // A circle widens the region across the wall only.
      {200, 300, 400, 300, 300, 286, 5, true},
      {200, 300, 400, 300, 300, 314, 5, true},
      {200, 300, 400, 300, 300, 285, 5, false},
      {200, 300, 400, 300, 300, 315, 5, false},
      {200, 300, 400, 300, 198, 300, 5, false},
      {200, 300, 400, 300, 402, 300, 5, false},
      {200, 300, 400, 300, 200.5f, 300, 5, true},
  };
  WallOnTable t;
  for (const HitCase& c : cases) {
    t.place(c.x1, c.y1, c.x2, c.y2);
    SCOPED_TRACE(::testing::Message() << "wall (" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2
                                      << ") point (" << c.px << ", " << c.py << ") r " << c.r);
    EXPECT_EQ(t.wall->isCircleOver(c.px, c.py, c.r), c.over);
    if (c.r == 0) {
      EXPECT_EQ(t.wall->isPointOver(c.px, c.py), c.over);
    }
  }
}

TEST(Wall, AngleAndLengthFollowTheHandles) {
  WallOnTable t;
  EXPECT_FLOAT_EQ(t.wall->getAngle(), static_cast<float>(M_PI / 2));
  EXPECT_FLOAT_EQ(t.wall->getLength(), 200);
  t.place(400, 300, 200, 300);
  EXPECT_FLOAT_EQ(t.wall->getAngle(), static_cast<float>(M_PI));
  t.place(300, 300, 180, 140);
  EXPECT_FLOAT_EQ(t.wall->getAngle(), -2.2142975f);  // up and to the left: -(pi - atan(4/3))
  EXPECT_FLOAT_EQ(t.wall->getLength(), 200);
}

TEST(Wall, RotateAroundTurnsClockwiseOnScreenWithFloatSteps) {
  WallOnTable t;
  // A point at the centre stays.
  float x = 50, y = -7;
  t.wall->rotateAround(50, -7, x, y, 2.5f);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, -7);
  // A quarter turn takes +x to +y, down the screen.
  x = 110;
  y = 20;
  t.wall->rotateAround(100, 20, x, y, static_cast<float>(M_PI / 2));
  EXPECT_NEAR(x, 100, 1e-5);
  EXPECT_NEAR(y, 30, 1e-5);
  // The turned angle is rounded to a float before its cosine: float(pi/2)
  // lies just above pi/2, so the point ends a little left of the centre.
  x = 10;
  y = 0;
  t.wall->rotateAround(0, 0, x, y, static_cast<float>(M_PI / 2));
  EXPECT_FLOAT_EQ(x, -4.371139e-7f);  // 10 × cos(1.5707964)
  EXPECT_LT(x, -4e-7f);
  EXPECT_EQ(y, 10);
  // So is the point's own angle: even a turn by 0 moves a point straight
  // below the centre a little to the left.
  x = 0;
  y = 10;
  t.wall->rotateAround(0, 0, x, y, 0);
  EXPECT_FLOAT_EQ(x, -4.371139e-7f);
  EXPECT_EQ(y, 10);
}

TEST(Wall, LayoutHangsDownAndStopsAtTheBottomLine) {
  struct Case {
    int height;
    float y;
    float startY, endY;
  };
  const Case cases[] = {
      {1024, 300, 300, 500},       // as created: 200 long
      {1024, 704, 704, 904},       // the end just reaches h - 120
      {1024, 800, 800, 904},       // the end stops on h - 120
      {1024, 904, 904, 904},       // a point on the line: length 0
      {1024, 904.5f, 904, 904},    // compared as a float, not in whole pixels
      {1024, 950.5f, 904, 904},    // below the line: both handles on it
      {700, 450, 450, 580},        // the window's own height counts
      {1024, 10.25f, 10.25f, 210.25f},  // nothing clamped at the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "height " << c.height << " y " << c.y);
    WallOnTable t(55.5f, c.y, c.height);
    EXPECT_EQ(t.wall->start->x, 55.5f);
    EXPECT_EQ(t.wall->end->x, 55.5f);
    EXPECT_EQ(t.wall->start->y, c.startY);
    EXPECT_EQ(t.wall->end->y, c.endY);
    EXPECT_EQ(t.wall->thickness, 20);
    EXPECT_EQ(t.wall->volume, 1.0f);
    EXPECT_FALSE(t.wall->hitFlash);
    EXPECT_TRUE(t.wall->alive);
    EXPECT_TRUE(t.wall->sound->getMultiPlay());
    EXPECT_EQ(t.wall->sound->getSpeed(), 1.0f);
  }
}

TEST(Wall, AWallOnTheBottomLineHasNoLengthNoSpeedAndNoHits) {
  WallOnTable t(640, 904);
  t.run.window.frame();
  EXPECT_TRUE(t.wall->alive);  // the line still belongs to the table
  EXPECT_EQ(t.wall->getLength(), 0);
  EXPECT_EQ(t.wall->getAngle(), 0);
  EXPECT_EQ(t.wall->sound->getSpeed(), 0);
  for (float dx = -12; dx <= 12; dx += 0.5f) {
    for (float dy = -12; dy <= 12; dy += 0.5f) {
      ASSERT_FALSE(t.wall->isPointOver(640 + dx, 904 + dy)) << dx << ", " << dy;
    }
  }
}

TEST(Wall, SpeedIsLengthOver200EveryFrame) {
  WallOnTable t(300, 300);
  const struct {
    float endX, endY;
    float speed;
  } steps[] = {{300, 500, 1}, {300, 700, 2}, {300, 400, 0.5f}, {420, 460, 1}, {450, 500, 1.25f}};
  for (const auto& s : steps) {
    t.wall->end->x = s.endX;
    t.wall->end->y = s.endY;
    // Whatever the player held before, the frame sets it from the length.
    t.wall->sound->setSpeed(7);
    t.run.window.frame();
    EXPECT_FLOAT_EQ(t.wall->sound->getSpeed(), s.speed) << s.endX << ", " << s.endY;
  }
}

TEST(Wall, KnockSetsVolumeAndFlash) {
  WallOnTable t;
  t.wall->volume = 0.5f;
  t.wall->playSound(0.8f);
  EXPECT_FLOAT_EQ(t.wall->sound->getVolume(), 0.4f);
  EXPECT_TRUE(t.wall->hitFlash);
  t.run.window.frame();
  EXPECT_FALSE(t.wall->hitFlash);
}

TEST(Wall, HandleReleasedInTheBandKillsAtTheNextUpdate) {
  for (bool dragEnd : {true, false}) {
    SCOPED_TRACE(dragEnd ? "end handle" : "start handle");
    WallOnTable t(640, 400);
    BBouncer* bouncer = t.run.app->bouncer;
    t.run.window.frame();
    Tangible* handle = dragEnd ? t.wall->end : t.wall->start;
    int hx = static_cast<int>(handle->x), hy = static_cast<int>(handle->y);
    t.run.window.press(hx, hy);
    t.run.window.drag(hx, 1000);
    // Held in the band: alive as long as it is held.
    for (int i = 0; i < 5; i++) t.run.window.frame();
    EXPECT_TRUE(t.wall->alive);
    t.run.window.release(hx, 1000);
    EXPECT_TRUE(t.wall->alive);
    t.run.window.frame();
    EXPECT_FALSE(t.wall->alive);
    ASSERT_EQ(bouncer->walls.size(), 1u);
    EXPECT_EQ(t.run.app->manager->tangibles.size(), 2u);
    t.run.window.frame();
    EXPECT_TRUE(bouncer->walls.empty());
    EXPECT_TRUE(t.run.app->manager->tangibles.empty());
  }
}

// Pictures of a wall from (640, 300) down to (640, 500).
TEST(WallPicture, OutlineForOneFrameAfterKnocks) {
  GlutApp run;
  run.app->bouncer->addWall(640, 300);
  BWall* wall = run.app->bouncer->walls.back();
  run.frame();
  EXPECT_GT(darkness(run.pixels(), 640, 400), 200);  // solid
  EXPECT_GT(darkness(run.pixels(), 632, 400), 200);
  EXPECT_LT(darkness(run.pixels(), 660, 400), 10);  // beside the bar
  wall->playSound(1);
  wall->playSound(0.5f);
  run.frame();
  EXPECT_LT(darkness(run.pixels(), 640, 400), 10);  // outlined: light inside
  EXPECT_GT(darkness(run.pixels(), 630, 400) + darkness(run.pixels(), 629, 400) +
                darkness(run.pixels(), 650, 400) + darkness(run.pixels(), 649, 400),
            200);  // its long edges
  run.frame();
  EXPECT_GT(darkness(run.pixels(), 640, 400), 200);  // solid again
}

TEST(WallPicture, BarRunsBetweenTheHandlesAtAnyAngle) {
  GlutApp run;
  run.app->bouncer->addWall(400, 400);
  BWall* wall = run.app->bouncer->walls.back();
  wall->end->x = 600;
  wall->end->y = 600;  // 45 degrees down to the right
  run.frame();
  const ofFramePixels& f = run.pixels();
  EXPECT_GT(darkness(f, 500, 500), 200);
  EXPECT_GT(darkness(f, 505, 495), 200);  // 7 pixels across: inside
  EXPECT_LT(darkness(f, 510, 490), 10);   // 14 pixels across: outside
  EXPECT_LT(darkness(f, 620, 620), 10);   // past the end
}

TEST(WallPicture, DroppedWallIsDrawnOnceMoreThenGone) {
  GlutApp run;
  run.app->bouncer->addWall(640, 300);
  run.frame();
  ofCore::mousePressed(640, 500, 0);
  ofCore::mouseDragged(640, 950, 0);
  ofCore::mouseReleased(640, 950, 0);
  run.frame();
  ASSERT_EQ(run.app->bouncer->walls.size(), 1u);
  EXPECT_FALSE(run.app->bouncer->walls.back()->alive);
  EXPECT_GT(darkness(run.pixels(), 640, 600), 200);
  run.frame();
  EXPECT_TRUE(run.app->bouncer->walls.empty());
  EXPECT_LT(darkness(run.pixels(), 640, 600), 10);
  EXPECT_LT(darkness(run.pixels(), 640, 950), 10);  // its handle went too
}

namespace {

// Lets the (rendered) sound output run on for a few milliseconds.
void listen(int ms) {
  std::vector<float> out(static_cast<size_t>(44100 * ms / 1000));
  ASSERT_EQ(ofSoundRender(out.data(), static_cast<int>(out.size())), static_cast<int>(out.size()));
}

}  // namespace

// Knocks on the shared voices, with the program's own "wall.wav".
TEST(WallSound, TwoKnocksInOneFrameStartTwoVoices) {
  WallOnTable t;
  ASSERT_TRUE(t.wall->sound->isLoaded());
  int before = ofSoundGetVoicesInUse();
  t.wall->playSound(1);
  t.wall->playSound(0.5f);
  std::vector<unsigned> voices = ofSoundGetVoiceSources(*t.wall->sound);
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_NE(voices[0], voices[1]);
  EXPECT_EQ(ofSoundGetVoicesInUse(), before + 2);
  listen(20);
  for (unsigned s : voices) {
    EXPECT_EQ(stateOf(s), AL_PLAYING);
    // The second knock's volume reached the first one too, still sounding.
    EXPECT_FLOAT_EQ(gainOf(s), 0.5f);
    EXPECT_FLOAT_EQ(pitchOf(s), 1);
  }
  t.run.window.frame();
  EXPECT_EQ(ofSoundGetVoiceCount(*t.wall->sound), 2);
}

TEST(WallSound, KnockWhileThePreviousSoundsKeepsBothAndPitchFollowsLength) {
  WallOnTable t(640, 300);
  t.wall->playSound(1);
  listen(30);
  t.run.window.frame();
  // The wall is dragged to 400 pixels, then knocks again.
  t.wall->end->y = 700;
  t.run.window.frame();
  t.wall->playSound(0.8f);
  std::vector<unsigned> voices = ofSoundGetVoiceSources(*t.wall->sound);
  ASSERT_EQ(voices.size(), 2u);
  listen(30);
  EXPECT_EQ(stateOf(voices[0]), AL_PLAYING);
  EXPECT_EQ(stateOf(voices[1]), AL_PLAYING);
  EXPECT_FLOAT_EQ(pitchOf(voices[0]), 2);  // followed the length while newest
  EXPECT_FLOAT_EQ(pitchOf(voices[1]), 2);
  EXPECT_FLOAT_EQ(gainOf(voices[0]), 0.8f);
  EXPECT_FLOAT_EQ(gainOf(voices[1]), 0.8f);
  // Only the newest knock follows the length from now on.
  t.wall->end->y = 400;
  t.run.window.frame();
  EXPECT_FLOAT_EQ(pitchOf(voices[0]), 2);
  EXPECT_FLOAT_EQ(pitchOf(voices[1]), 0.5f);
}

TEST(WallSound, DeletingTheWallStopsItsKnocks) {
  WallOnTable t(640, 300);
  t.run.app->bouncer->addWall(900, 300);
  BWall* other = t.run.app->bouncer->walls.back();
  other->playSound(1);
  t.wall->playSound(1);
  t.wall->playSound(1);
  std::vector<unsigned> voices = ofSoundGetVoiceSources(*t.wall->sound);
  ASSERT_EQ(voices.size(), 2u);
  listen(20);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 3);
  // Dropped in the band: gone at the next frame's wall pass.
  t.wall->end->y = 1000;
  t.run.window.frame();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 3);
  t.run.window.frame();
  ASSERT_EQ(t.run.app->bouncer->walls.size(), 1u);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 1);
  for (unsigned s : voices) EXPECT_NE(stateOf(s), AL_PLAYING);
  EXPECT_EQ(ofSoundGetVoiceCount(*other->sound), 1);
  // CLEAR stops the rest.
  t.run.app->cleanup();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
}

TEST(WallSound, WithoutTheSampleAWallIsSilentButStillFlashes) {
  ScratchDir here;  // data/ without "wall.wav"
  testing::internal::CaptureStderr();
  WallOnTable t;
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("OF_ERROR: ofSoundPlayer: Could not load sound file data/wall.wav: not found\n"), std::string::npos);
  EXPECT_FALSE(t.wall->sound->isLoaded());
  t.wall->playSound(0.25f);
  EXPECT_TRUE(t.wall->hitFlash);
  EXPECT_EQ(ofSoundGetVoiceCount(*t.wall->sound), 0);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
  EXPECT_FLOAT_EQ(t.wall->sound->getVolume(), 0.25f);
  t.wall->end->y = 700;
  t.run.window.frame();
  EXPECT_FLOAT_EQ(t.wall->sound->getSpeed(), 2);
}
