#include <gtest/gtest.h>

#include <string>

#include "AppHarness.h"
#include "TManager.h"

// Pictures read back from the real GL window on the X display. Outlines are
// anti-aliased: a 1-pixel line on the whole-pixel coordinate c darkens pixels
// c - 1 and c by half each.

namespace {

// Darkness of the n pixels going inwards from pixel `from` on one side.
std::string inward(const ofFramePixels& f, char side, int from, int along, int n) {
  std::string out;
  for (int i = 0; i < n; i++) {
    int d = 0;
    switch (side) {
      case 'L': d = darkness(f, from + i, along); break;
      case 'R': d = darkness(f, f.width - 1 - from - i, along); break;
      case 'T': d = darkness(f, along, from + i); break;
      case 'B': d = darkness(f, along, f.height - 1 - from - i); break;
    }
    // Coarse levels: . white, - half dark, # dark.
    out += d < 40 ? '.' : d < 200 ? '-' : '#';
  }
  return out;
}

void expectDoubleFrame(const ofFramePixels& f) {
  const int midX = f.width / 2, midY = f.height / 2;
  for (char side : {'L', 'R', 'T', 'B'}) {
    SCOPED_TRACE(testing::Message() << "side " << side);
    const int along = (side == 'L' || side == 'R') ? midY : midX;
    // Pixels 115 to 122 from the edge: the outline at 118 darkens 117 and
    // 118, the one at 120 darkens 119 and 120.
    EXPECT_EQ(inward(f, side, 115, along, 8), "..----..");
    EXPECT_EQ(inward(f, side, 0, along, 115), std::string(115, '.')) << "the border band is clear";
  }
}

bool isRgb(const ofFramePixels& f, int x, int y, int r, int g, int b) {
  Rgb c = pixelAt(f, x, y);
  return std::abs(c.r - r) <= 1 && std::abs(c.g - g) <= 1 && std::abs(c.b - b) <= 1;
}

}  // namespace

TEST(FramePicture, FirstFrameIsGreyAndLaterFramesWhiteWithTheDoubleFrame) {
  GlutApp run(false);
  run.frame();
  const ofFramePixels& first = run.pixels();
  ASSERT_EQ(first.width, 1280);
  ASSERT_EQ(first.height, 1024);
  for (auto p : {std::pair<int, int>{640, 512}, {5, 5}, {1275, 1020}, {300, 700}}) {
    EXPECT_TRUE(isRgb(first, p.first, p.second, 200, 200, 200)) << p.first << ", " << p.second;
  }
  for (int i = 0; i < 2; i++) {
    run.frame();
    const ofFramePixels& later = run.pixels();
    for (auto p : {std::pair<int, int>{640, 512}, {5, 5}, {1275, 1020}, {300, 700}}) {
      EXPECT_TRUE(isRgb(later, p.first, p.second, 255, 255, 255)) << p.first << ", " << p.second;
    }
    expectDoubleFrame(later);
  }
}

TEST(FramePicture, DoubleFrameFollowsTheWindowsSize) {
  GlutApp run(true, 1000, 800);
  run.frame();
  ASSERT_EQ(run.pixels().width, 1000);
  ASSERT_EQ(run.pixels().height, 800);
  expectDoubleFrame(run.pixels());
}

TEST(FramePicture, GrabbedHandlesOutlinesAre4PixelsWideAndAFreeOnesOne) {
  GlutApp run;
  TManager& table = *run.app->manager;
  Tangible* free = table.addTangible(300, 600, 1);
  Tangible* held = table.addTangible(500, 600, 1);
  ofCore::mousePressed(500, 600, 0);
  ASSERT_TRUE(held->grabbed);
  run.frame();
  const ofFramePixels& f = run.pixels();
  // The squares span 287.5 to 312.5 and 487.5 to 512.5; the inner outlines
  // lie 2 pixels inside. Left edge, from 4 pixels outside to 6 inside:
  EXPECT_EQ(inward(f, 'L', 283, 600, 10), "....#.#...") << "free: two 1-pixel outlines";
  EXPECT_EQ(inward(f, 'L', 483, 600, 10), "..-#####-.") << "grabbed: 4-pixel outlines, merged";
  // Top edge of each, and the inside of the square is the table's white.
  std::string freeTop, heldTop;
  for (int y = 583; y < 593; y++) {
    freeTop += darkness(f, 300, y) > 200 ? '#' : darkness(f, 300, y) < 40 ? '.' : '-';
    heldTop += darkness(f, 500, y) > 200 ? '#' : darkness(f, 500, y) < 40 ? '.' : '-';
  }
  EXPECT_EQ(freeTop, "....#.#...");
  EXPECT_EQ(heldTop, "..-#####-.");
  EXPECT_TRUE(isRgb(f, 300, 600, 255, 255, 255));
  // Released, it is drawn thin again; the frame's lines stay 1 pixel wide.
  ofCore::mouseReleased(500, 600, 0);
  run.frame();
  EXPECT_EQ(inward(run.pixels(), 'L', 483, 600, 10), "....#.#...");
  expectDoubleFrame(run.pixels());
  (void)free;
}

TEST(FramePicture, HoldIndicatorAfterTheEleventhUpdateHasAlpha55AndRadius110) {
  GlutApp run;
  ofCore::mousePressed(640, 480, 0);
  run.frame();
  // After the first update: alpha 5, radius 10. 255 * (1 - 5/255) = 250.
  EXPECT_TRUE(isRgb(run.pixels(), 640, 480, 250, 250, 250));
  EXPECT_TRUE(isRgb(run.pixels(), 648, 480, 250, 250, 250));
  EXPECT_TRUE(isRgb(run.pixels(), 652, 480, 255, 255, 255));
  for (int i = 2; i <= 11; i++) run.frame();
  const ofFramePixels& f = run.pixels();
  // Alpha 55 over white: 200.
  EXPECT_TRUE(isRgb(f, 640, 480, 200, 200, 200));
  for (auto p : {std::pair<int, int>{640 + 107, 480}, {640 - 107, 480}, {640, 480 + 107}, {640, 480 - 107}}) {
    EXPECT_TRUE(isRgb(f, p.first, p.second, 200, 200, 200)) << "inside at " << p.first << ", " << p.second;
  }
  for (auto p : {std::pair<int, int>{640 + 112, 480}, {640 - 112, 480}, {640, 480 + 112}, {640, 480 - 112}}) {
    EXPECT_TRUE(isRgb(f, p.first, p.second, 255, 255, 255)) << "outside at " << p.first << ", " << p.second;
  }
  // The 12th update opens the menu in its place.
  run.frame();
  EXPECT_EQ(run.app->manager->menus.size(), 1u);
  EXPECT_TRUE(run.app->manager->delayers.empty());
  ofCore::mouseReleased(640, 480, 0);
  run.frame();
}
