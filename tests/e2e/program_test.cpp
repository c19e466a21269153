// The real program, started from the project's folder on its own virtual
// display, driven only by pointer and key input and judged by what it shows,
// plays and returns.
#include <gtest/gtest.h>

#include "RealProgram.h"

using namespace e2e;

namespace {

// Points on the table and in the band, clear of each other.
constexpr Point kBandLeft{60, 512};
constexpr Point kMiddle{640, 512};

}  // namespace

TEST_F(RealProgram, FillsTheScreenWithTheTableAndEndsWithStatusZeroOnEscape) {
  EXPECT_EQ(tableProblem(run.last), "");
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
  // With its data folder whole it has nothing to complain about.
  EXPECT_EQ(run.program->log().find("OF_"), std::string::npos) << run.program->log();
}

TEST_F(RealProgram, CloseControlEndsWithStatusZero) {
  Window window = 0;
  ASSERT_TRUE(waitUntil(std::chrono::seconds(10), [&] { return (window = run.display.findClosableWindow()) != 0; }))
      << "no window offers a close control";
  run.display.sendDeleteWindow(window);
  EXPECT_EQ(run.exitStatus(), 0);
}

TEST_F(RealProgram, HoldInTheBandOpensTheSystemMenuAndExitEndsWithStatusZero) {
  ASSERT_TRUE(run.openMenu(kBandLeft));
  // Opened with the pointer at its centre: nothing highlighted yet.
  EXPECT_FALSE(sliceHighlighted(run.last, kBandLeft, {0, -50}));
  EXPECT_FALSE(sliceHighlighted(run.last, kBandLeft, {0, 50}));
  // Dragging up highlights "EXIT" (the upper half); letting go there ends the
  // program.
  EXPECT_TRUE(run.chooseFromMenu(kBandLeft, {0, -50}));
  EXPECT_EQ(run.exitStatus(), 0);
}

TEST_F(RealProgram, ModeMenuHighlightsTheSliceUnderThePointerAndALetGoOutsideChoosesNothing) {
  ASSERT_TRUE(run.openMenu(kMiddle));
  // Each slice carries its label in dark text while nothing is highlighted.
  for (double deg : {60.0, 180.0, 300.0}) EXPECT_GT(labelInk(run.last, kMiddle, deg), 20) << "no label at " << deg;
  // "bang" below right, "wall" to the left, "string" above right: the slice
  // under the pointer turns dark, the others stay light.
  struct Slice {
    const char* name;
    Point offset;
  } slices[] = {{"bang", {25, 43}}, {"wall", {-50, 0}}, {"string", {25, -43}}};
  for (const Slice& s : slices) {
    SCOPED_TRACE(s.name);
    run.display.glideTo(kMiddle.x + s.offset.x, kMiddle.y + s.offset.y);
    EXPECT_TRUE(run.waitToSee([&](const Picture& pic) {
      if (!sliceHighlighted(pic, kMiddle, s.offset)) return false;
      for (const Slice& other : slices) {
        if (&other != &s && sliceHighlighted(pic, kMiddle, other.offset)) return false;
      }
      return true;
    }));
  }
  // Out of the circle nothing is highlighted, and letting go there adds
  // nothing: the menu closes and the table is bare again.
  run.display.glideTo(kMiddle.x + 150, kMiddle.y);
  EXPECT_TRUE(run.waitToSee([&](const Picture& pic) {
    return menuShown(pic, kMiddle) && !sliceHighlighted(pic, kMiddle, {25, 43}) &&
           !sliceHighlighted(pic, kMiddle, {-50, 0}) && !sliceHighlighted(pic, kMiddle, {25, -43});
  }));
  run.display.releaseButton();
  EXPECT_TRUE(run.waitToSee(bareTable, std::chrono::seconds(10)));
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
}
