// The instrument in the real program: objects from the menu, balls, rings,
// and both ways of taking objects off the table.
#include <gtest/gtest.h>

#include <cmath>

#include "RealProgram.h"

using namespace e2e;
using std::chrono::seconds;

namespace {

// A ball seen anywhere but near the bang itself (its own drawing) and on the
// rays from its body in the directions given.
bool ballOffTheRays(const Picture& pic, Point body, std::initializer_list<Point> directions) {
  for (const Point& b : findBalls(pic, 0, 0, pic.width, pic.height)) {
    const double rx = b.x - body.x, ry = b.y - body.y;
    bool onRay = std::hypot(rx, ry) <= 140;
    for (const Point& d : directions) {
      onRay = onRay || (rx * d.x + ry * d.y > 0 && std::fabs(rx * d.y - ry * d.x) <= 6);
    }
    if (!onRay) return true;
  }
  return false;
}

}  // namespace

class WallDrop : public RealProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(WallDrop, ChoosingWallHangsABarFromTheMenuCentreThatLeavesWhenAHandleIsDroppedInTheBand) {
  const Point top{640, 400};
  ASSERT_TRUE(run.choose("wall", top));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return wallBar(pic, top) && !menuShown(pic, top); }))
      << "no 200-pixel bar hanging from the menu's centre";
  const Point handle = std::string(GetParam()) == "start" ? top : Point{top.x, top.y + 200};
  const Point inBand{60, handle.y};
  // Held in the band, the wall stays, stretched from there to its other
  // handle; let go there, it is gone.
  run.dragHandle(handle, inBand, false);
  EXPECT_TRUE(run.waitToSee([&](const Picture& pic) {
    return handleAt(pic, inBand) && pic.darkness((inBand.x + top.x) / 2, top.y + 100) >= 200;
  })) << "the wall did not follow its handle into the band";
  run.display.releaseButton();
  EXPECT_TRUE(run.waitToSee(bareTable, seconds(5))) << "the wall stayed after its handle was dropped in the band";
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Handles, WallDrop, ::testing::Values("start", "end"));

TEST_F(RealProgram, BangFiresBallsInTheDirectionOfItsHead) {
  const Point body{400, 300};
  ASSERT_TRUE(run.choose("bang", body));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) {
    return handleAt(pic, body) && handleAt(pic, {body.x + 100, body.y});
  })) << "no bang with its head 100 pixels right of the menu's centre";
  // The head starts to the right: balls fly right along the body's row, and
  // nowhere else.
  Point ball{};
  bool astray = false;
  EXPECT_TRUE(run.waitToSee(
      [&](const Picture& pic) {
        astray = astray || ballOffTheRays(pic, body, {{1, 0}});
        return findBall(pic, body.x + 130, body.y - 3, pic.width, body.y + 4, &ball);
      },
      seconds(20)))
      << "no ball flew right";
  EXPECT_FALSE(astray) << "a ball off the line from the body through the head";
  // Head dragged straight below the body: the next balls fly down (the
  // earlier ones fly on to the right).
  run.dragHandle({body.x + 100, body.y}, {body.x, body.y + 120});
  astray = false;
  EXPECT_TRUE(run.waitToSee(
      [&](const Picture& pic) {
        astray = astray || ballOffTheRays(pic, body, {{1, 0}, {0, 1}});
        return findBall(pic, body.x - 3, body.y + 140, body.x + 4, pic.height, &ball);
      },
      seconds(20)))
      << "no ball flew down after the head was moved below the body";
  EXPECT_FALSE(astray) << "a ball off the line from the body through the head";
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
}

TEST_F(RealProgram, BallsRingWhereTheyHitAWallAndClearEmptiesTheTable) {
  const Point wall{605, 200}, string{450, 200}, body{300, 300};
  ASSERT_TRUE(run.choose("wall", wall));
  ASSERT_TRUE(run.choose("string", string));
  ASSERT_TRUE(run.choose("bang", body));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) {
    return wallBar(pic, wall) && stringLine(pic, string) && handleAt(pic, body);
  })) << "no wall bar, resting string line and bang";
  const Picture before = run.last;
  // A ball flies right along y = 300, through the string, and turns in front
  // of the bar (x 595 to 615) at x = 590, where a ring grows.
  EXPECT_FALSE(ringAround(before, {590, 300}, before));
  EXPECT_TRUE(run.waitToSee(
      [&](const Picture& pic) {
        return ringAround(pic, {590, 300}, before);
      },
      seconds(20)))
      << "no ring where the ball hit the wall";
  // "CLEAR" from the band takes everything away, balls and rings too.
  ASSERT_TRUE(run.choose("CLEAR", {60, 700}));
  EXPECT_TRUE(run.waitToSee(bareTable, seconds(5))) << "the table is not empty after CLEAR";
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
}

TEST_F(RealProgram, StringAndBangLeaveWhenDroppedInTheBand) {
  const Point string{800, 300}, body{400, 600};
  ASSERT_TRUE(run.choose("string", string));
  ASSERT_TRUE(run.choose("bang", body));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) {
    return stringLine(pic, string) && handleAt(pic, body) && handleAt(pic, {body.x + 100, body.y});
  }));
  // The string's lower handle dropped below the table.
  run.dragHandle({string.x, string.y + 200}, {string.x, 980});
  EXPECT_TRUE(run.waitToSee([&](const Picture& pic) { return darkPixels(pic, 700, 0, 900, 1024) == 0; }, seconds(5)))
      << "the string stayed after its handle was dropped in the band";
  // The bang's body dropped left of the table; its head comes along.
  run.dragHandle(body, {40, body.y});
  EXPECT_TRUE(run.waitToSee(bareTable, seconds(5))) << "the bang stayed after its body was dropped in the band";
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
}
