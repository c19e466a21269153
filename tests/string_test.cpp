#include <AL/al.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "BBouncer.h"
#include "BGeometry.h"
#include "BString.h"
#include "GlCanvas.h"
#include "ScratchDir.h"
#include "SoundOutput.h"
#include "TManager.h"
#include "VoiceReadings.h"
#include "ofGraphicsInternal.h"
#include "ofMath.h"
#include "ofSoundPlayerInternal.h"

namespace {

const float kHalfPi = static_cast<float>(OF_PI / 2);

// A string made by the bouncer on a headless table, as the menu makes it.
struct StringOnTable {
  explicit StringOnTable(float x = 400, float y = 300, int width = 1280, int height = 1024) : run(width, height) {
    run.app->bouncer->addString(x, y);
    string = run.app->bouncer->strings.back();
  }
  TManager* manager() { return run.app->manager; }
  BBouncer* bouncer() { return run.app->bouncer; }

  HeadlessApp run;
  BString* string;
};

}  // namespace

// ---- layout ------------------------------------------------------------

TEST(StringLayout, HangsTwoHundredPixelsDownFromTheMenuPoint) {
  StringOnTable t(400, 300);
  BString* s = t.string;
  EXPECT_EQ(s->manager, t.manager());
  ASSERT_EQ(t.manager()->tangibles.size(), 2u);
  EXPECT_EQ(t.manager()->tangibles[0], s->start);
  EXPECT_EQ(t.manager()->tangibles[1], s->end);
  EXPECT_EQ(s->start->x, 400);
  EXPECT_EQ(s->start->y, 300);
  EXPECT_EQ(s->end->x, 400);
  EXPECT_EQ(s->end->y, 500);
  EXPECT_EQ(s->start->grid, 1);
  EXPECT_EQ(s->getLength(), 200);
  EXPECT_FLOAT_EQ(s->getAngle(), kHalfPi);
  EXPECT_EQ(s->thickness, 5);
  EXPECT_EQ(s->volume, 0.3f);
  EXPECT_EQ(s->maxAmplitude, 70);
  EXPECT_EQ(s->amplitude, 0);
  EXPECT_EQ(s->phase, 0);
  EXPECT_TRUE(s->alive);

  t.run.window.frame();
  EXPECT_EQ(s->phase, 50);
  EXPECT_EQ(s->sound->getSpeed(), 1);
  t.run.window.frame();
  EXPECT_EQ(s->phase, 100);
}

TEST(StringLayout, HandlesStayAboveTheBottomBand) {
  struct Case {
    int height;
    float y;
    float startY, endY;
  };
  const Case cases[] = {
      {1024, 800, 800, 904},  // made lower: shortened to 104
      {1024, 704, 704, 904},  // exactly 200 long, end on the line
      {1024, 904, 904, 904},  // on the line: both handles coincide
      {1024, 950, 904, 904},  // below the line: both lifted onto it
      {600, 300, 300, 480},   // the line follows the window's height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << " y " << c.y);
    StringOnTable t(500, c.y, 1280, c.height);
    EXPECT_EQ(t.string->start->y, c.startY);
    EXPECT_EQ(t.string->end->y, c.endY);
    EXPECT_EQ(t.string->end->x, 500);
    EXPECT_EQ(t.string->getLength(), c.endY - c.startY);
  }
}

TEST(StringLayout, ZeroLengthStringStandsStillAndIsNeverHit) {
  StringOnTable t(500, 904);
  BString* s = t.string;
  EXPECT_EQ(s->getLength(), 0);
  EXPECT_EQ(s->getAngle(), 0);
  for (int i = 0; i < 5; i++) {
    t.run.window.frame();
    EXPECT_EQ(s->sound->getSpeed(), 0);
    EXPECT_EQ(s->phase, 0);
  }
  s->playSound(1);
  t.run.window.frame();
  EXPECT_EQ(s->phase, 0);
  EXPECT_EQ(s->sound->getVolume(), 0);  // sin(0) silences even a plucked string
  for (float dx : {-5.0f, -1.0f, 0.0f, 1.0f, 5.0f})
    for (float dy : {-3.0f, 0.0f, 3.0f, 6.0f}) EXPECT_FALSE(s->isPointOver(500 + dx, 904 + dy)) << dx << "," << dy;
  EXPECT_TRUE(s->alive);
}

TEST(StringLayout, PitchAndPhaseStepFollowTheLength) {
  StringOnTable t(400, 300);
  BString* s = t.string;
  struct Case {
    float endY, speed, step;
  };
  const Case cases[] = {{700, 2, 100}, {400, 0.5f, 25}, {350, 0.25f, 12.5f}, {500, 1, 50}};
  for (const Case& c : cases) {
    s->end->y = c.endY;
    float before = s->phase;
    t.run.window.frame();
    EXPECT_FLOAT_EQ(s->sound->getSpeed(), c.speed) << c.endY;
    EXPECT_FLOAT_EQ(s->phase - before, c.step) << c.endY;
  }
}

// ---- vibration and the loop's volume -----------------------------------

TEST(StringVibration, AtRestEveryUpdatePassesSilence) {
  StringOnTable t;
  BString* s = t.string;
  EXPECT_TRUE(s->sound->getLoop());
  EXPECT_EQ(s->sound->getVolume(), 0);
  EXPECT_EQ(s->sound->getSpeed(), 1);
  for (int i = 0; i < 10; i++) {
    s->sound->setVolume(0.5f);  // a stale value must be overwritten
    t.run.window.frame();
    EXPECT_EQ(s->sound->getVolume(), 0);
    EXPECT_EQ(s->amplitude, 0);
  }
  s->playSound(0);
  EXPECT_EQ(s->amplitude, 0);
  t.run.window.frame();
  EXPECT_EQ(s->sound->getVolume(), 0);
}

TEST(StringVibration, PluckThrobsTheLoopThenDecays) {
  StringOnTable t;
  BString* s = t.string;
  t.run.window.frame();  // phase 50 at the next update
  s->playSound(0.98756f);
  EXPECT_NEAR(s->amplitude, 69.13f, 0.005f);

  EXPECT_EQ(s->phase, 50);
  t.run.window.frame();
  // 0.3 × |sin 50°| × 69.129 / 70.
  EXPECT_NEAR(s->sound->getVolume(), 0.226954, 1e-5);
  EXPECT_GT(s->sound->getVolume(), 0.2f);
  EXPECT_NEAR(s->amplitude, 66.36f, 0.005f);

  // Without plucks the volume keeps following sin(phase) × amplitude: the
  // phase moves 50 degrees a frame on this 200-pixel string, the amplitude
  // loses 4 % a frame. Worked values: 0.3 × |sin phase| × amplitude / 70.
  struct Step {
    float phase, amplitude, volume;
  } steps[] = {{100, 66.3640f, 0.280096f}, {150, 63.7095f, 0.136520f}, {200, 61.1611f, 0.089650f},
               {250, 58.7146f, 0.236459f}, {300, 56.3661f, 0.209205f}, {350, 54.1114f, 0.040270f},
               {400, 51.9470f, 0.143104f}, {450, 49.8691f, 0.213725f}};
  for (const Step& step : steps) {
    EXPECT_EQ(s->phase, step.phase);
    EXPECT_NEAR(s->amplitude, step.amplitude, 1e-3) << step.phase;
    t.run.window.frame();
    EXPECT_NEAR(s->sound->getVolume(), step.volume, 1e-5) << step.phase;
    EXPECT_NEAR(s->amplitude, step.amplitude * 0.96f, 1e-3) << step.phase;
  }

  // A pluck of strength 0 changes nothing.
  float a = s->amplitude;
  s->playSound(0);
  EXPECT_EQ(s->amplitude, a);
}

TEST(StringVibration, TwoPlucksInOneFrameAddAndAreClampedAtTheNextUpdate) {
  StringOnTable t;
  BString* s = t.string;
  s->playSound(1);
  EXPECT_EQ(s->amplitude, 70);
  t.run.window.frame();
  EXPECT_FLOAT_EQ(s->amplitude, 67.2f);

  s->playSound(0.98756f);
  EXPECT_NEAR(s->amplitude, 136.33f, 0.005f);
  EXPECT_EQ(s->phase, 50);  // sin is far from 0
  t.run.window.frame();
  // 0.3 × |sin 50°| × 136.33 / 70.
  EXPECT_NEAR(s->sound->getVolume(), 0.447575, 1e-4);
  EXPECT_GT(s->sound->getVolume(), 0.3f);  // passed unclamped
  EXPECT_FLOAT_EQ(s->amplitude, 67.2f);

  // Enough plucks push the passed volume past 1: still not clamped.
  for (int i = 0; i < 4; i++) s->playSound(1);
  t.run.window.frame();  // phase 100
  EXPECT_GT(s->sound->getVolume(), 1.0f);
  EXPECT_FLOAT_EQ(s->amplitude, 67.2f);
}

TEST(StringVibration, FullAmplitudeFallsBelowOnePixelOnTheHundredAndFifthUpdate) {
  StringOnTable t;
  BString* s = t.string;
  s->playSound(1);
  for (int i = 1; i <= 104; i++) t.run.window.frame();
  EXPECT_GE(s->amplitude, 1.0f);
  t.run.window.frame();
  EXPECT_LT(s->amplitude, 1.0f);
  EXPECT_GT(s->amplitude, 0.0f);
}

// ---- the loop's voice ---------------------------------------------------

namespace {
// Each test starts with the sound system closed, on the rendered output, so
// that voices stand as the string leaves them until the test mixes them.
class StringLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ofSoundShutdown();
    ofSoundSetRenderedOutput(kTestSampleRate);
  }
  void TearDown() override { ofSoundShutdown(); }

  static double rmsOfNext(int frames) {
    std::vector<float> out(static_cast<size_t>(frames));
    EXPECT_EQ(ofSoundRender(out.data(), frames), frames);
    double sum = 0;
    for (float x : out) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / frames);
  }
};
}  // namespace

TEST_F(StringLoop, OneSilentLoopingVoiceFollowsEveryUpdate) {
  StringOnTable t;
  BString* s = t.string;
  ASSERT_TRUE(ofSoundHasOutput());
  ASSERT_TRUE(s->sound->isLoaded());
  ASSERT_EQ(ofSoundGetVoiceCount(*s->sound), 1);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 1);
  const unsigned voice = ofSoundGetVoiceSources(*s->sound)[0];
  EXPECT_EQ(stateOf(voice), AL_PLAYING);
  EXPECT_TRUE(loopsOf(voice));
  EXPECT_EQ(gainOf(voice), 0);
  EXPECT_EQ(pitchOf(voice), 1);
  EXPECT_EQ(rmsOfNext(4410), 0) << "silent at rest";

  t.run.window.frame();
  s->playSound(1);
  t.run.window.frame();  // phase 50 at this update
  EXPECT_NEAR(gainOf(voice), 0.229813, 1e-5);  // 0.3 × sin 50°
  EXPECT_GT(rmsOfNext(4410), 0.01) << "a plucked string sounds";

  // Every update sets the voice anew: volume with the vibration, pitch with
  // the length.
  s->end->y = 700;
  for (int i = 0; i < 6; i++) {
    t.run.window.frame();
    EXPECT_FLOAT_EQ(gainOf(voice), s->sound->getVolume()) << i;
    EXPECT_FLOAT_EQ(pitchOf(voice), 2) << i;
  }
  s->end->y = 400;
  t.run.window.frame();
  EXPECT_FLOAT_EQ(pitchOf(voice), 0.5f);

  // A string of length 0 holds its voice at rate 0; stretched again it goes on.
  s->end->y = 300;
  t.run.window.frame();
  EXPECT_EQ(s->sound->getSpeed(), 0);
  EXPECT_EQ(ofSoundGetVoiceCount(*s->sound), 1);
  s->end->y = 500;
  t.run.window.frame();
  EXPECT_FLOAT_EQ(pitchOf(voice), 1);

  // The loop is never started again: still the one voice, still playing.
  ASSERT_EQ(ofSoundGetVoiceSources(*s->sound).size(), 1u);
  EXPECT_EQ(ofSoundGetVoiceSources(*s->sound)[0], voice);
  EXPECT_EQ(stateOf(voice), AL_PLAYING);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 1);
}

TEST_F(StringLoop, EachStringHoldsItsOwnVoiceUntilItIsDeleted) {
  StringOnTable t(400, 300);
  t.bouncer()->addString(700, 300);
  BString* second = t.bouncer()->strings.back();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 2);
  const unsigned firstVoice = ofSoundGetVoiceSources(*t.string->sound)[0];
  const unsigned secondVoice = ofSoundGetVoiceSources(*second->sound)[0];
  EXPECT_NE(firstVoice, secondVoice);

  // Dropped in the band: the loop sounds on with its last volume until the
  // bouncer deletes the string.
  second->playSound(1);
  t.run.window.frame();
  second->end->y = 1000;
  t.run.window.frame();
  EXPECT_FALSE(second->alive);
  EXPECT_EQ(stateOf(secondVoice), AL_PLAYING);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 2);
  t.run.window.frame();
  ASSERT_EQ(t.bouncer()->strings.size(), 1u);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 1);
  EXPECT_NE(stateOf(secondVoice), AL_PLAYING);
  EXPECT_EQ(stateOf(firstVoice), AL_PLAYING);

  // Emptying the instrument stops the rest.
  t.bouncer()->cleanup();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
}

TEST_F(StringLoop, WithoutTheSampleItStillVibratesDrawsPlucksAndDies) {
  StringOnTable t;
  const int voices = ofSoundGetVoicesInUse();
  EXPECT_EQ(voices, 1);
  BString* s;
  testing::internal::CaptureStderr();
  {
    ScratchDir empty;
    s = new BString(t.manager(), 300, 300);
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("OF_ERROR: ofSoundPlayer: Could not load sound file data/string.wav: not found\n"), std::string::npos) << log;
  t.bouncer()->strings.push_back(s);
  EXPECT_FALSE(s->sound->isLoaded());
  EXPECT_EQ(ofSoundGetVoiceCount(*s->sound), 0);
  EXPECT_EQ(ofSoundGetVoicesInUse(), voices);

  t.run.window.frame();
  s->playSound(1);
  t.run.window.frame();
  EXPECT_GT(s->sound->getVolume(), 0.2f);  // stored only
  EXPECT_FLOAT_EQ(s->amplitude, 67.2f);
  EXPECT_FLOAT_EQ(s->phase, 100);
  EXPECT_EQ(ofSoundGetVoiceCount(*s->sound), 0);
  EXPECT_EQ(ofGetLastShapePoints().size(), 20u);
  EXPECT_TRUE(s->isPointOver(297, 400));

  s->end->y = 1000;  // in the bottom band, not grabbed
  t.run.window.frame();
  EXPECT_FALSE(s->alive);
  t.run.window.frame();
  EXPECT_EQ(t.bouncer()->strings.size(), 1u);  // the first string lives on
  EXPECT_EQ(t.bouncer()->strings[0], t.string);
  EXPECT_EQ(t.manager()->tangibles.size(), 2u);
  EXPECT_EQ(ofSoundGetVoicesInUse(), voices);
}

// ---- drawing -----------------------------------------------------------

TEST(StringDrawing, CurvesRunFromHandleToHandleThroughAShakenMiddle) {
  StringOnTable t;
  BString* s = t.string;
  t.run.window.frame();

  // At rest: twenty points on the axis from 0 to the length.
  s->draw();
  EXPECT_EQ(ofGetFill(), OF_OUTLINE);
  const std::vector<ofPoint>& rest = ofGetLastShapePoints();
  ASSERT_EQ(rest.size(), 20u);
  for (const ofPoint& p : rest) {
    EXPECT_EQ(p.y, 0);
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 200);
  }
  EXPECT_EQ(rest.front().x, 0);
  EXPECT_FLOAT_EQ(rest[9].x, 100);
  EXPECT_FLOAT_EQ(rest.back().x, 200);

  // Plucked: the tenth curve's middle point is displaced across by
  // sin(phase) × amplitude plus the first random value and along by the
  // second, each times half the amplitude. Each draw takes twenty values.
  s->playSound(0.98756f);
  const float amp = s->amplitude;
  ofSeedRandom(1234);
  s->draw();
  ofSeedRandom(1234);
  for (int i = 0; i < 18; i++) ofRandomf();
  float r1 = ofRandomf();
  float r2 = ofRandomf();
  float after = ofRandomf();
  ofSeedRandom(1234);
  s->draw();
  EXPECT_EQ(ofRandomf(), after) << "a draw takes twenty random values";

  ofSeedRandom(1234);
  s->draw();
  const std::vector<ofPoint>& pts = ofGetLastShapePoints();
  ASSERT_EQ(pts.size(), 20u);
  // Phase 50 after the first update: sin 50° × 69.129.
  ASSERT_EQ(s->phase, 50);
  const float disp = 52.95604f;
  EXPECT_FLOAT_EQ(pts[9].x, 100 + r2 * amp * 0.5f);
  EXPECT_NEAR(pts[9].y, disp + r1 * amp * 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(pts[10].x, pts[9].x);
  EXPECT_FLOAT_EQ(pts[10].y, pts[9].y);
  EXPECT_EQ(pts.front().x, 0);
  EXPECT_EQ(pts.front().y, 0);
  EXPECT_FLOAT_EQ(pts.back().x, 200);
  EXPECT_NEAR(pts.back().y, 0, 1e-4);
}

// ---- hit test ----------------------------------------------------------

TEST(StringHit, BandReachesTwoAndAHalfPixelsOnOneSideAndSevenAndAHalfOnTheOther) {
  struct Case {
    float sx, sy, ex, ey;
    float px, py;
    bool hit;
  };
  const Case cases[] = {
      // angle 0
      {200, 300, 400, 300, 300, 297.6f, true},
      {200, 300, 400, 300, 300, 307.4f, true},
      {200, 300, 400, 300, 300, 297.5f, false},
      {200, 300, 400, 300, 300, 307.5f, false},
      {200, 300, 400, 300, 200, 300, false},
      {200, 300, 400, 300, 400, 300, false},
      {200, 300, 400, 300, 201, 300, true},
      {200, 300, 400, 300, 399, 300, true},
      // angle π/2
      {500, 300, 500, 500, 497, 400, true},
      {500, 300, 500, 500, 492.6f, 400, true},
      {500, 300, 500, 500, 502.4f, 400, true},
      {500, 300, 500, 500, 503, 400, false},
      {500, 300, 500, 500, 492.4f, 400, false},
      {500, 300, 500, 500, 500, 299, false},
      {500, 300, 500, 500, 500, 501, false},
      // angle π
      {400, 300, 200, 300, 300, 292.6f, true},
      {400, 300, 200, 300, 300, 295, true},
      {400, 300, 200, 300, 300, 302.4f, true},
      {400, 300, 200, 300, 300, 292.4f, false},
      {400, 300, 200, 300, 300, 302.6f, false},
  };
  StringOnTable t;
  BString* s = t.string;
  for (const Case& c : cases) {
    s->start->x = c.sx;
    s->start->y = c.sy;
    s->end->x = c.ex;
    s->end->y = c.ey;
    float px = c.px, py = c.py;
    EXPECT_EQ(s->isPointOver(px, py), c.hit)
        << "(" << c.sx << "," << c.sy << ")->(" << c.ex << "," << c.ey << ") at (" << c.px << "," << c.py << ")";
  }
  EXPECT_FLOAT_EQ(s->getAngle(), static_cast<float>(OF_PI));
}

TEST(StringHit, CircleWidensTheBandAcrossOnly) {
  StringOnTable t;
  BString* s = t.string;
  s->start->x = 200;
  s->start->y = 300;
  s->end->x = 400;
  s->end->y = 300;
  EXPECT_FALSE(s->isCircleOver(300, 309, 1));
  EXPECT_TRUE(s->isCircleOver(300, 309, 2));
  EXPECT_FALSE(s->isCircleOver(300, 297, 0.4f));
  EXPECT_TRUE(s->isCircleOver(300, 297, 0.6f));
  EXPECT_FALSE(s->isCircleOver(199, 300, 8));  // not along the axis
  EXPECT_FALSE(s->isCircleOver(401, 300, 8));
  EXPECT_EQ(s->isCircleOver(300, 307.4f, 0), s->isPointOver(300, 307.4f));
}

TEST(StringGeometry, RotateAroundTurnsClockwiseOnScreenAboutTheCentre) {
  struct Case {
    float x, y, angle, ex, ey;
  };
  const Case cases[] = {
      {110, 100, kHalfPi, 100, 110},  // +x towards +y
      {110, 100, -kHalfPi, 100, 90},
      {110, 100, static_cast<float>(OF_PI), 90, 100},
      {100, 120, kHalfPi, 80, 100},
      {103, 104, 0, 103, 104},
  };
  StringOnTable t;
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    t.string->rotateAround(100, 100, x, y, c.angle);
    EXPECT_NEAR(x, c.ex, 1e-4) << c.x << "," << c.y << " by " << c.angle;
    EXPECT_NEAR(y, c.ey, 1e-4) << c.x << "," << c.y << " by " << c.angle;
  }
  // The centre stays exactly where it is.
  float x = 100, y = 100;
  bRotateAround(100, 100, x, y, 1.234f);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
  // Turning there and back keeps the distance and lands within rounding.
  x = 731;
  y = 412;
  bRotateAround(250, 600, x, y, 0.7f);
  EXPECT_NEAR(std::hypot(x - 250, y - 600), std::hypot(481.0, -188.0), 1e-3);
  bRotateAround(250, 600, x, y, -0.7f);
  EXPECT_NEAR(x, 731, 1e-3);
  EXPECT_NEAR(y, 412, 1e-3);
}

// ---- death -------------------------------------------------------------

TEST(StringDeath, HandleDroppedInTheBandKillsAtTheNextUpdate) {
  struct Case {
    bool endHandle;
    int dropX, dropY;
  };
  const Case cases[] = {{true, 400, 1000}, {false, 60, 300}, {true, 1250, 500}, {false, 400, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.endHandle ? "end" : "start") << " dropped at " << c.dropX << "," << c.dropY);
    StringOnTable t(400, 300);
    BString* s = t.string;
    Tangible* handle = c.endHandle ? s->end : s->start;
    t.run.window.press(static_cast<int>(handle->x), static_cast<int>(handle->y));
    ASSERT_TRUE(handle->grabbed);
    t.run.window.drag(c.dropX, c.dropY);
    for (int i = 0; i < 3; i++) {
      t.run.window.frame();
      EXPECT_TRUE(s->alive) << "held in the band";
    }
    t.run.window.release(c.dropX, c.dropY);
    EXPECT_TRUE(s->alive);

    t.run.window.frame();  // marked dead, still listed and drawn this frame
    EXPECT_FALSE(s->alive);
    ASSERT_EQ(t.bouncer()->strings.size(), 1u);
    EXPECT_EQ(t.bouncer()->strings[0], s);
    EXPECT_EQ(t.manager()->tangibles.size(), 2u);
    EXPECT_FLOAT_EQ(ofGetLastShapePoints().back().x, s->getLength());

    t.run.window.frame();  // gone, with its handles
    EXPECT_TRUE(t.bouncer()->strings.empty());
    EXPECT_TRUE(t.manager()->tangibles.empty());
  }
}

TEST(StringDeath, StringOnTheBandLineLives) {
  StringOnTable t(500, 904);
  t.run.window.frames(3);
  EXPECT_TRUE(t.string->alive);
  EXPECT_EQ(t.bouncer()->strings.size(), 1u);
}

// ---- pictures ----------------------------------------------------------

namespace {
// Dark columns of one row between x0 and x1 (inclusive).
std::vector<int> darkColumns(const ofFramePixels& f, int y, int x0, int x1, int threshold = 100) {
  std::vector<int> cols;
  for (int x = x0; x <= x1; x++)
    if (darkness(f, x, y) > threshold) cols.push_back(x);
  return cols;
}
}  // namespace

TEST(StringPicture, AtRestOneStraightTwoPixelLineBetweenTheHandles) {
  GlutApp run;
  run.app->bouncer->addString(640, 400);
  run.frame();
  const ofFramePixels& f = run.pixels();
  // Between the handle squares (387.5..412.5 and 587.5..612.5).
  for (int y = 414; y <= 586; y++) {
    std::vector<int> cols = darkColumns(f, y, 560, 720, 200);
    ASSERT_EQ(cols, (std::vector<int>{639, 640})) << "row " << y;
  }
  // Nothing beyond the handles.
  EXPECT_TRUE(darkColumns(f, 380, 560, 720).empty());
  EXPECT_TRUE(darkColumns(f, 620, 560, 720).empty());
  if (HasFailure()) savePng(f, "string_rest_failed.png");
}

TEST(StringPicture, AtRestADiagonalStringIsTwoPixelsThick) {
  GlutApp run;
  run.app->bouncer->addString(500, 300);
  BString* s = run.app->bouncer->strings.back();
  s->end->x = 700;
  s->end->y = 500;
  run.frame();
  const ofFramePixels& f = run.pixels();
  // Across a 45-degree line of width w a row holds about w × 1.41 pixels,
  // plus the smoothed fringe: 5 for width 2, 3 for width 1.
  for (int y = 330; y <= 470; y++) {
    std::vector<int> cols = darkColumns(f, y, y + 180, y + 220);
    ASSERT_GE(cols.size(), 4u) << "row " << y;
    ASSERT_LE(cols.size(), 6u) << "row " << y;
    EXPECT_EQ(cols.back() - cols.front() + 1, static_cast<int>(cols.size())) << "row " << y;
    EXPECT_NEAR((cols.front() + cols.back()) / 2.0, y + 200 - 0.5, 1.0) << "row " << y;
  }
  if (HasFailure()) savePng(f, "string_diagonal_failed.png");
}

TEST(StringPicture, PluckedCurvesLeaveTheAxis) {
  GlutApp run;
  run.app->bouncer->addString(640, 400);
  run.frame();
  run.app->bouncer->strings.back()->playSound(1);
  run.frame();  // phase 100, amplitude 67.2: the middles swing 32 to 100 pixels off
  const ofFramePixels& f = run.pixels();
  // +y of the string's frame is -x on the screen for a string hanging down.
  std::vector<int> left = darkColumns(f, 500, 520, 625);
  EXPECT_GE(left.size(), 2u);
  EXPECT_TRUE(darkColumns(f, 500, 626, 760).empty());
  // Still fastened at the handles.
  EXPECT_FALSE(darkColumns(f, 414, 600, 645).empty());
  EXPECT_FALSE(darkColumns(f, 586, 600, 645).empty());
  if (HasFailure()) savePng(f, "string_pluck_failed.png");
}

TEST(StringPicture, DrawLeavesLineWidthAndMatrixAsFound) {
  GlutApp run;
  run.app->bouncer->addString(640, 400);
  run.frame();
  BString* s = run.app->bouncer->strings.back();
  s->playSound(1);
  GLfloat before[16], after[16], width = 0;
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  s->draw();
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1);
  for (int i = 0; i < 16; i++) EXPECT_EQ(after[i], before[i]) << i;
}

TEST(StringPicture, DrawLineIsABarCentredOnTheSegmentWithSquareEnds) {
  GlutApp run;
  run.app->bouncer->addString(640, 400);
  run.frame();
  BString* s = run.app->bouncer->strings.back();
  ofFramePixels f = renderCanvas([s] {
    ofSetColor(0, 0, 0);
    ofFill();
    s->drawLine(300, 300, 500, 300, 10);
    s->drawLine(700, 300, 800, 400, 20);
  });

  struct Probe {
    int x, y;
    bool dark;
  };
  const Probe probes[] = {
      {400, 296, true},  {400, 303, true},  {400, 293, false}, {400, 306, false},
      {302, 300, true},  {497, 300, true},  {297, 300, false}, {503, 300, false},
      {750, 350, true},  {756, 344, true},  {744, 356, true},  {760, 340, false},
      {740, 360, false}, {703, 303, true},  {797, 397, true},  {806, 406, false},
      {694, 294, false},
  };
  for (const Probe& p : probes) EXPECT_EQ(darkness(f, p.x, p.y) > 128, p.dark) << p.x << "," << p.y;
  if (HasFailure()) savePng(f, "string_drawline_failed.png");
}
