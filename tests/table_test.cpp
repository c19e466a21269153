/*
 * Tests the table manager through a headless app: holds maturing into menus after a fixed number
 * of updates, the drag tolerance that cancels a hold, and grabbing handles by their square. It
 * also covers the border band that swaps in the system menu, menu lifetime after release, and
 * teardown of pointer listeners. Each test builds its own app, so menus, delayers and tangibles
 * start empty. Input goes through the window's press, drag and release with an optional pointer
 * id.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppHarness.h"
#include "BBouncer.h"
#include "TManager.h"

namespace {

using Entries = std::vector<std::pair<int, std::string>>;

// Flattens menu items to (type, label) pairs so that whole menus compare with one EXPECT_EQ.
Entries entries(const std::vector<menuItem>& items) {
  Entries out;
  for (const menuItem& i : items) out.emplace_back(i.type, i.label);
  return out;
}

// The entries a hold on the open table offers, in item order.
const Entries kModeEntries = {{MenuBang, "bang"}, {MenuWall, "wall"}, {MenuString, "string"}};
// The entries a hold in the border band offers.
const Entries kSystemEntries = {{MenuClear, "CLEAR"}, {MenuExit, "EXIT"}};

class Table : public ::testing::Test {
 protected:
  // Each test gets a fresh HeadlessApp, so no table state carries from one test to the next.
  HeadlessApp run;
  TManager& table() { return *run.app->manager; }
  void frames(int n) { run.window.frames(n); }
};

}  // namespace

TEST_F(Table, HoldOpensItsMenuOnTheTwelfthUpdateAfterThePress) {
  // A press that grabs nothing starts one delayer at count 0. Each later frame is a full update
  // pass, so after n frames the count reads n.
  run.window.press(640, 512);
  ASSERT_EQ(table().delayers.size(), 1u);
  EXPECT_EQ(table().delayers[0]->frames, 0.0f);
  for (int n = 1; n <= 11; n++) {
    frames(1);
    ASSERT_EQ(table().delayers.size(), 1u) << "update " << n;
    EXPECT_EQ(table().delayers[0]->frames, static_cast<float>(n));
    EXPECT_TRUE(table().menus.empty()) << "update " << n;
  }
  // The 12th update reads 11 and matures the hold: the delayer goes, and a menu for pointer 0
  // opens at the press point.
  frames(1);
  EXPECT_TRUE(table().delayers.empty());
  ASSERT_EQ(table().menus.size(), 1u);
  TMenu* menu = table().menus[0];
  EXPECT_EQ(menu->x, 640.0f);
  EXPECT_EQ(menu->y, 512.0f);
  EXPECT_EQ(menu->pointerId, 0);
  EXPECT_TRUE(menu->active);
  EXPECT_EQ(entries(menu->items), kModeEntries);
  EXPECT_TRUE(menu->menuEvent.hasListeners()) << "connected to the application";
}

// Each case builds its own app, so a cancelled or matured hold never leaks into the next case.
TEST(TableHold, DragFromThePressPointKeepsOrCancelsTheHold) {
  struct Case {
    int dx, dy;
    bool keeps;
  };
  // The tolerance is Euclidean and inclusive at 10 pixels: (6, 8) is exactly 10 and keeps the
  // hold, (8, 7) is sqrt(113) and (-10, 1) is sqrt(101), and both cancel it.
  const Case cases[] = {
      {6, 8, true},    // exactly 10 pixels
      {-6, -8, true},  {10, 0, true}, {0, -10, true},
      {8, 7, false},   // about 10.63 pixels
      {11, 0, false},  {-10, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag by " << c.dx << ", " << c.dy);
    HeadlessApp run;
    TManager& table = *run.app->manager;
    run.window.press(500, 400);
    // Three frames before the drag and nine after make 12 updates, exactly enough for a kept hold
    // to open its menu.
    run.window.frames(3);
    run.window.drag(500 + c.dx, 400 + c.dy);
    EXPECT_EQ(table.delayers.size(), c.keeps ? 1u : 0u);
    // Coming back to the press point does not bring a cancelled hold back.
    run.window.drag(500, 400);
    run.window.frames(9);
    EXPECT_EQ(table.menus.size(), c.keeps ? 1u : 0u);
    // Twenty more frames show that a cancelled hold never opens late and that a kept one opens
    // only one menu.
    run.window.frames(20);
    EXPECT_EQ(table.menus.size(), c.keeps ? 1u : 0u);
    EXPECT_TRUE(table.delayers.empty());
  }
}

// Only drags with a button down test the tolerance, so a far mouseMoved leaves the delayer in
// place.
TEST_F(Table, PlainMotionWithoutAButtonLeavesTheHold) {
  run.window.press(500, 400);
  ofCore::mouseMoved(900, 800);
  EXPECT_EQ(table().delayers.size(), 1u);
}

// Pointers 0 and 2 hold at once, and both delayers reach 11 at the 12th update.
TEST_F(Table, TwoHoldsThatMatureTogetherOpenTheirMenusInConsecutiveUpdates) {
  run.window.press(300, 300, 0);
  run.window.press(800, 600, 2);
  ASSERT_EQ(table().delayers.size(), 2u);
  frames(11);
  EXPECT_TRUE(table().menus.empty());
  // Only one hold matures per update, the earlier press first; the other waits and opens on the
  // next update.
  frames(1);
  ASSERT_EQ(table().menus.size(), 1u);
  EXPECT_EQ(table().menus[0]->x, 300.0f);
  ASSERT_EQ(table().delayers.size(), 1u);
  EXPECT_EQ(table().delayers[0]->frames, 11.0f) << "not counted in the update that opened the first menu";
  frames(1);
  ASSERT_EQ(table().menus.size(), 2u);
  EXPECT_EQ(table().menus[1]->x, 800.0f);
  EXPECT_EQ(table().menus[1]->y, 600.0f);
  EXPECT_TRUE(table().delayers.empty());
}

// The press at (405, 402) lies within both squares at (400, 400) and (410, 405). Because a grab
// starts no delayer, no menu opens even after 20 frames.
TEST_F(Table, OfOverlappingHandlesTheLaterOneIsGrabbedAndNoHoldStarts) {
  Tangible* under = table().addTangible(400, 400, 1);
  Tangible* over = table().addTangible(410, 405, 1);
  Tangible* elsewhere = table().addTangible(700, 700, 1);
  run.window.press(405, 402);
  EXPECT_TRUE(over->grabbed);
  EXPECT_EQ(over->pointerId, 0);
  EXPECT_FALSE(under->grabbed);
  EXPECT_FALSE(elsewhere->grabbed);
  EXPECT_TRUE(table().delayers.empty());
  frames(20);
  EXPECT_TRUE(table().menus.empty());
}

TEST_F(Table, PressOnTheEdgeOfASquareGrabsItAndJustOutsideStartsAHold) {
  // Not yet snapped: the square spans 388 to 413 across and 288 to 313 down.
  Tangible* t = table().addTangible(400.5f, 300.5f, 1);
  struct Case {
    int x, y;
    bool grabs;
  };
  const Case cases[] = {
      {388, 300, true},  {413, 300, true},  {400, 288, true},  {400, 313, true},
      {388, 288, true},  {413, 313, true},  {387, 300, false}, {414, 300, false},
      {400, 287, false}, {400, 314, false}, {387, 287, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "press at " << c.x << ", " << c.y);
    run.window.press(c.x, c.y);
    EXPECT_EQ(t->grabbed, c.grabs);
    EXPECT_EQ(table().delayers.size(), c.grabs ? 0u : 1u);
    // Each press is released before the next, which ends both the grab and any hold, so the cases
    // stay independent.
    run.window.release(c.x, c.y);
    EXPECT_FALSE(t->grabbed);
    EXPECT_TRUE(table().delayers.empty());
  }
  // A snapped square has fractional edges: 387.5 and 412.5 are on it.
  EXPECT_TRUE(t->isPointOver(388.0f, 288.0f));
  // One update snaps the square, and the checks below go a hundredth of a pixel past 387.5 and
  // 312.5.
  frames(1);
  EXPECT_TRUE(t->isPointOver(387.5f, 312.5f));
  EXPECT_FALSE(t->isPointOver(387.49f, 300.0f));
  EXPECT_FALSE(t->isPointOver(400.0f, 312.51f));
}

// A single release from pointer 1 ends the grabs of pointers 0 and 2 as well as both of pointer
// 1's holds.
TEST_F(Table, ReleaseAnywhereEndsEveryGrabAndHoldOfThePointer) {
  Tangible* a = table().addTangible(300, 300, 1);
  Tangible* b = table().addTangible(500, 500, 1);
  run.window.press(300, 300, 0);
  run.window.press(500, 500, 2);
  run.window.press(800, 600, 1);
  run.window.press(840, 300, 1);
  ASSERT_TRUE(a->grabbed);
  ASSERT_TRUE(b->grabbed);
  ASSERT_EQ(table().delayers.size(), 2u);
  run.window.release(1000, 900, 1);
  EXPECT_FALSE(a->grabbed);
  EXPECT_FALSE(b->grabbed);
  EXPECT_EQ(a->pointerId, -1);
  EXPECT_EQ(b->pointerId, -1);
  EXPECT_TRUE(table().delayers.empty());
  // After the release, a drag moves neither handle, and 20 frames open no menu from the ended
  // holds.
  run.window.drag(600, 600);
  EXPECT_EQ(a->x, 300.0f);
  EXPECT_EQ(b->x, 500.0f);
  frames(20);
  EXPECT_TRUE(table().menus.empty());
}

// A release with no grab and no hold changes nothing, even over a handle.
TEST_F(Table, ReleaseWithNothingHeldChangesNothing) {
  Tangible* a = table().addTangible(300, 300, 1);
  run.window.release(300, 300);
  EXPECT_FALSE(a->grabbed);
  EXPECT_TRUE(table().delayers.empty());
  EXPECT_TRUE(table().menus.empty());
}

TEST_F(Table, HoldInTheBorderBandOpensTheSystemMenuAndKeepsTheModeEntries) {
  // A hold at x 60 lies inside the left band and offers CLEAR and EXIT, while the table's own
  // items and its saved copy keep the mode entries.
  run.pointer.hold(60, 500);
  ASSERT_EQ(table().menus.size(), 1u);
  EXPECT_EQ(entries(table().menus[0]->items), kSystemEntries);
  EXPECT_EQ(entries(table().items), kModeEntries);
  EXPECT_EQ(entries(table().savedItems), kModeEntries);
  // The next hold on the table offers the mode entries again.
  run.window.release(60, 500);
  run.pointer.hold(640, 512);
  ASSERT_EQ(table().menus.size(), 1u);
  EXPECT_EQ(entries(table().menus[0]->items), kModeEntries);
}

// The band is measured from the current window size: 119 pixels in from any edge is inside it and
// 120 is not, at both sizes.
TEST(TableBorder, HoldsWithin119PixelsOfAnEdgeOpenTheSystemMenu) {
  for (auto size : {std::pair<int, int>{1280, 1024}, std::pair<int, int>{1000, 700}}) {
    const int w = size.first, h = size.second;
    SCOPED_TRACE(testing::Message() << "window " << w << " by " << h);
    HeadlessApp run;
    run.window.setSize(w, h);
    TManager& table = *run.app->manager;
    struct Case {
      int x, y;
      bool system;
    };
    const int cx = w / 2, cy = h / 2;
    const Case cases[] = {
        {120, cy, false},     {119, cy, true},     {w - 120, cy, false}, {w - 119, cy, true},
        {cx, 120, false},     {cx, 119, true},     {cx, h - 120, false}, {cx, h - 119, true},
        {120, 120, false},    {w - 120, h - 120, false}, {0, 0, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "hold at " << c.x << ", " << c.y);
      EXPECT_EQ(table.isPointOutside(static_cast<float>(c.x), static_cast<float>(c.y)), c.system);
      run.pointer.hold(c.x, c.y);
      ASSERT_EQ(table.menus.size(), 1u);
      EXPECT_EQ(entries(table.menus[0]->items), c.system ? kSystemEntries : kModeEntries);
      EXPECT_EQ(entries(table.items), kModeEntries);
      // The release and one frame delete the menu, so each case starts with none open.
      run.window.release(c.x, c.y);
      run.window.frame();
      ASSERT_TRUE(table.menus.empty());
    }
  }
}

TEST_F(Table, BorderTestComparesWholePixelLimitsAsFloats) {
  // 1280 by 1024: limits 120, 1160 across and 120, 904 down, all strict.
  EXPECT_TRUE(table().isPointOutside(119.99f, 500));
  EXPECT_FALSE(table().isPointOutside(120.0f, 500));
  EXPECT_FALSE(table().isPointOutside(1160.0f, 500));
  EXPECT_TRUE(table().isPointOutside(1160.01f, 500));
  // Half pixels fall outside on both sides, so nothing rounds to whole pixels before the
  // comparison.
  EXPECT_TRUE(table().isPointOutside(500, 119.5f));
  EXPECT_FALSE(table().isPointOutside(500, 904.0f));
  EXPECT_TRUE(table().isPointOutside(500, 904.5f));
}

// Releasing deactivates the menu but keeps it and its listener until the next update deletes it.
TEST_F(Table, ReleasedMenuStaysConnectedUntilTheNextUpdateDeletesIt) {
  run.pointer.hold(640, 512);
  ASSERT_EQ(table().menus.size(), 1u);
  TMenu* menu = table().menus[0];
  run.window.release(700, 600);
  ASSERT_EQ(table().menus.size(), 1u);
  EXPECT_FALSE(menu->active);
  EXPECT_TRUE(menu->menuEvent.hasListeners());
  // A later release reaches no deleted menu.
  frames(1);
  EXPECT_TRUE(table().menus.empty());
  // A one-pixel drag keeps this new hold, and the release then ends it, leaving no delayer.
  run.window.press(640, 512);
  run.window.drag(641, 512);
  run.window.release(641, 512);
  EXPECT_TRUE(table().delayers.empty());
}

// Thirty frames with the pointer still down keep the menu open and active.
TEST_F(Table, OpenMenuStaysWhileItsPointerIsHeld) {
  run.pointer.hold(640, 512);
  frames(30);
  ASSERT_EQ(table().menus.size(), 1u);
  EXPECT_TRUE(table().menus[0]->active);
}

TEST_F(Table, ChoiceAddsTheObjectAtTheMenusCentreNotWhereThePointerWasReleased) {
  run.pointer.hold(500, 400);
  ASSERT_EQ(table().menus.size(), 1u);
  // Into the first slice (clockwise from the right) and let go there.
  run.window.drag(550, 420);
  // (550, 420) lies about 22 degrees clockwise from the right, inside slice 0 of the three
  // entries, which spans 0 to 120 degrees.
  frames(1);
  run.window.release(550, 420);
  // Exactly one object of any kind is added, and its handle sits at the hold point (500, 400), not
  // at the release point.
  BBouncer& bouncer = *run.app->bouncer;
  EXPECT_EQ(bouncer.bangs.size() + bouncer.walls.size() + bouncer.strings.size(), 1u);
  ASSERT_FALSE(table().tangibles.empty());
  EXPECT_EQ(table().tangibles[0]->x, 500.0f);
  EXPECT_EQ(table().tangibles[0]->y, 400.0f);
}

// A handle that is not listed, or nullptr, is ignored and the stray handle is left as it was.
// Removing a listed handle keeps the rest in order.
TEST_F(Table, RemoveTangibleWithAnUnlistedHandleChangesNothing) {
  Tangible* a = table().addTangible(300, 300, 1);
  Tangible* b = table().addTangible(500, 500, 1);
  Tangible stray;
  stray.setup(300, 300, 1);
  table().removeTangible(&stray);
  table().removeTangible(nullptr);
  ASSERT_EQ(table().tangibles.size(), 2u);
  EXPECT_EQ(table().tangibles[0], a);
  EXPECT_EQ(table().tangibles[1], b);
  EXPECT_EQ(stray.x, 300.0f);
  table().removeTangible(a);
  ASSERT_EQ(table().tangibles.size(), 1u);
  EXPECT_EQ(table().tangibles[0], b);
}

TEST_F(Table, MenuEntriesPushAndPopOneSavedCopy) {
  // Only one saved copy exists: the second push overwrites the first, and a pop restores it
  // without using it up, so a second pop gives the same entries.
  table().pushMenu();
  table().clearItems();
  table().addItem(9, "x");
  table().pushMenu();  // replaces the first copy
  table().clearItems();
  table().popMenu();
  EXPECT_EQ(entries(table().items), (Entries{{9, "x"}}));
  table().popMenu();
  EXPECT_EQ(entries(table().items), (Entries{{9, "x"}}));
  EXPECT_EQ(entries(table().savedItems), (Entries{{9, "x"}}));
}

// Destroying the app mid-gesture, with a wall and a bang placed, a handle grabbed and a hold
// pending, must leave no listener on the global pointer events.
TEST(TableTeardown, AppWithObjectsAndAGrabbedHandleLeavesNoPointerListener) {
  {
    std::optional<HeadlessApp> run;
    // std::optional lets reset() destroy the app while references to it are still in scope, before
    // the listener checks run.
    run.emplace();
    testApp& app = *run->app;
    menuItem wall;
    wall.type = MenuWall;
    wall.x = 400;
    wall.y = 300;
    // The choices go straight to the app's menu handler, adding a wall at (400, 300) and a bang at
    // (700, 500) without opening a menu.
    app.receiveMenuEvent(wall);
    menuItem bang;
    bang.type = MenuBang;
    bang.x = 700;
    bang.y = 500;
    app.receiveMenuEvent(bang);
    ASSERT_FALSE(app.manager->tangibles.empty());
    Tangible* first = app.manager->tangibles[0];
    run->window.press(static_cast<int>(first->x), static_cast<int>(first->y));
    ASSERT_TRUE(first->grabbed);
    run->window.press(900, 200);  // a hold
    run.reset();
  }
  EXPECT_FALSE(ofEvents.mousePressed.hasListeners());
  EXPECT_FALSE(ofEvents.mouseDragged.hasListeners());
  EXPECT_FALSE(ofEvents.mouseReleased.hasListeners());
}
