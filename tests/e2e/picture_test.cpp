// A small instrument built and played in the real program, as in the README's
// picture: a bang, two walls, a string, balls in flight and rings. The
// screenshot is kept as build/tests/e2e-out/instrument.png, and also written
// to the path in BOUNCER_README_PICTURE when that is set:
//   BOUNCER_README_PICTURE=$PWD/docs/screenshot.png build/tests/bouncer_e2e --gtest_filter='*Instrument*'
#include <gtest/gtest.h>

#include <cstdlib>

#include "RealProgram.h"

using namespace e2e;
using std::chrono::seconds;

TEST_F(RealProgram, InstrumentAtPlay) {
  // A long string, a slanted wall that sends the balls back down through the
  // string, and an upright wall that turns them once more.
  ASSERT_TRUE(run.choose("string", {480, 420}));
  ASSERT_TRUE(run.waitToSee([](const Picture& pic) { return stringLine(pic, {480, 420}); }));
  run.dragHandle({480, 620}, {480, 700});
  ASSERT_TRUE(run.choose("wall", {740, 330}));
  ASSERT_TRUE(run.waitToSee([](const Picture& pic) { return wallBar(pic, {740, 330}); }));
  run.dragHandle({740, 530}, {820, 680});
  ASSERT_TRUE(run.choose("wall", {330, 600}));
  ASSERT_TRUE(run.waitToSee([](const Picture& pic) { return wallBar(pic, {330, 600}); }));
  // A bang whose head, brought near, fires a ball every 26 frames.
  ASSERT_TRUE(run.choose("bang", {250, 500}));
  ASSERT_TRUE(run.waitToSee([](const Picture& pic) { return handleAt(pic, {350, 500}); }));
  const Picture before = run.last;
  run.dragHandle({350, 500}, {290, 500});

  // Keep a lively moment of a few seconds' play: many balls in flight, and a
  // ring where they turn in front of the slanted wall (its bar spans x 769
  // to 789 on the bang's row, so they turn at x = 760).
  Picture best;
  size_t most = 0;
  run.waitToSee(
      [&](const Picture& pic) {
        const size_t balls = findBalls(pic, 0, 0, pic.width, pic.height).size();
        if (balls > most && ringAround(pic, {760, 500}, before)) {
          most = balls;
          best = pic;
        }
        return most >= 6;
      },
      seconds(15));
  EXPECT_GE(most, 4u) << "no moment with a ring at the wall and four balls in flight";
  run.last = best;
  EXPECT_TRUE(best.savePng(outputDir() + "/instrument.png"));
  if (const char* path = std::getenv("BOUNCER_README_PICTURE")) {
    EXPECT_TRUE(best.savePng(path)) << path;
  }

  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
}
