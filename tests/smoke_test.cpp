/*
 * A headless app starts with an empty table and three mode entries, bang first; a GLUT frame is
 * 1280 wide and white apart from its frame line.
 */
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TManager.h"

TEST(Smoke, StartsWithEmptyTableAndModeEntries) {
  HeadlessApp run;
  ASSERT_NE(run.app->manager, nullptr);
  EXPECT_TRUE(run.app->manager->tangibles.empty());
  ASSERT_EQ(run.app->manager->items.size(), 3u);
  EXPECT_EQ(run.app->manager->items[0].label, "bang");
}

TEST(Smoke, GlutFrameIsWhiteWithDoubleFrame) {
  GlutApp run;
  run.frame();
  const ofFramePixels& f = run.pixels();
  ASSERT_EQ(f.width, 1280);
  EXPECT_LT(darkness(f, 600, 600), 10);
  EXPECT_GT(darkness(f, 120, 600) + darkness(f, 119, 600), 100);
}
