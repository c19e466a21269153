/*
 * Tests for a draggable square handle and the table manager that owns it. The `Handle` fixture
 * gives each test a fresh headless app. The tests add handles through its manager, then drive them
 * with simulated window presses, drags, releases and frames, or with direct calls. They cover the
 * starting state, grid snapping and window clamping on each frame, which drag samples a handle
 * follows, and the border band that counts as outside. The last two tests check that deleting an
 * app or a grabbed handle leaves no listener on the global mouse events.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AppHarness.h"
#include "TManager.h"
#include "Tangible.h"

namespace {

// True if anything still listens to any of the four pointer events; registration tests need it
// false before they start and after teardown.
bool anyPointerListener() {
  return ofEvents.mousePressed.hasListeners() || ofEvents.mouseDragged.hasListeners() ||
         ofEvents.mouseReleased.hasListeners() || ofEvents.mouseMoved.hasListeners();
}

class Handle : public ::testing::Test {
 protected:
  HeadlessApp run;
  TManager& table() { return *run.app->manager; }
  // Adds a grid-1 handle and presses exactly on it; the expectation makes a failed grab show up
  // here rather than as odd positions later.
  Tangible* grabbedAt(float x, float y) {
    Tangible* t = table().addTangible(x, y, 1);
    run.window.press(static_cast<int>(x), static_cast<int>(y));
    EXPECT_TRUE(t->grabbed);
    return t;
  }
};

}  // namespace

TEST_F(Handle, StartsFreeAsA25PixelSquareOnItsCentre) {
  Tangible* t = table().addTangible(300.5f, 400.25f, 1);
  EXPECT_EQ(t->pointerId, -1);
  EXPECT_FALSE(t->grabbed);
  EXPECT_TRUE(t->visible);
  EXPECT_EQ(t->side, 25.0f);
  EXPECT_EQ(t->grid, 1);
  EXPECT_EQ(t->x, 300.5f);
  EXPECT_EQ(t->y, 400.25f);
}

// Snapping truncates to a multiple of the grid: 100.9 becomes 100, and with grid 10, 307 becomes
// 300 and 419 becomes 410.
TEST_F(Handle, SnapTruncatesTowardZero) {
  Tangible* t = table().addTangible(100.9f, 200.99f, 1);
  Tangible* coarse = table().addTangible(307.0f, 419.0f, 10);
  run.window.frame();
  EXPECT_EQ(t->x, 100.0f);
  EXPECT_EQ(t->y, 200.0f);
  EXPECT_EQ(coarse->x, 300.0f);
  EXPECT_EQ(coarse->y, 410.0f);
}

// With a 25 pixel side the centre stays 12.5 from each edge. A frame snaps and then clamps: 1279
// snaps to 1279 and clamps to 1267.5, and the next frame snaps that to 1267, which the clamp
// keeps. On the left, 12.5 snaps to 12 and clamps back to 12.5 on every frame.
TEST_F(Handle, DraggedPastAnEdgeIsClampedAndThenSnapped) {
  struct Case {
    int dragX, dragY;
    float firstX, firstY;  // the frame after the drag sample
    float laterX, laterY;  // every frame after that
  };
  // 1280 by 1024: the square stays inside the window.
  const Case cases[] = {
      {5, 500, 12.5f, 500, 12.5f, 500},         // left: 12.5 truncates to 12 and clamps back
      {1279, 500, 1267.5f, 500, 1267, 500},     // right: 1267.5, then 1267
      {500, 3, 500, 12.5f, 500, 12.5f},         // top
      {500, 1023, 500, 1011.5f, 500, 1011},     // bottom
      {1, 1, 12.5f, 12.5f, 12.5f, 12.5f},       // top left corner
      {1300, 1100, 1267.5f, 1011.5f, 1267, 1011},  // past the window, bottom right
      {-40, 500, 12.5f, 500, 12.5f, 500},       // off the window on the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag to " << c.dragX << ", " << c.dragY);
    // Each case starts from a fresh handle at the centre and ends by releasing and removing it, so
    // no grab carries into the next case.
    Tangible* t = grabbedAt(640, 512);
    run.window.drag(c.dragX, c.dragY);
    EXPECT_EQ(t->x, static_cast<float>(c.dragX));
    EXPECT_EQ(t->y, static_cast<float>(c.dragY));
    run.window.frame();
    EXPECT_EQ(t->x, c.firstX);
    EXPECT_EQ(t->y, c.firstY);
    for (int i = 0; i < 3; i++) {
      run.window.frame();
      EXPECT_EQ(t->x, c.laterX);
      EXPECT_EQ(t->y, c.laterY);
    }
    run.window.release(c.dragX, c.dragY);
    table().removeTangible(t);
  }
}

// After the resize the limits are 1000 - 12.5 = 987.5 across and 700 - 12.5 = 687.5 down.
TEST_F(Handle, ClampFollowsTheWindowsCurrentSize) {
  Tangible* t = table().addTangible(990, 700, 1);
  run.window.setSize(1000, 700);
  run.window.frame();
  EXPECT_EQ(t->x, 987.5f);
  EXPECT_EQ(t->y, 687.5f);
}

// A drag sample is dropped when either coordinate is exactly 0. A sample of (1, 1) is applied
// unclamped, because clamping waits for the next frame.
TEST_F(Handle, DragSampleWithACoordinateExactlyZeroIsIgnoredWhole) {
  Tangible* t = grabbedAt(400, 400);
  run.window.drag(0, 600);
  EXPECT_EQ(t->x, 400.0f);
  EXPECT_EQ(t->y, 400.0f);
  run.window.drag(600, 0);
  EXPECT_EQ(t->x, 400.0f);
  EXPECT_EQ(t->y, 400.0f);
  run.window.drag(0, 0);
  EXPECT_EQ(t->x, 400.0f);
  EXPECT_EQ(t->y, 400.0f);
  run.window.drag(1, 1);
  EXPECT_EQ(t->x, 1.0f);
  EXPECT_EQ(t->y, 1.0f);
}

// The handle keeps no offset from the press point, so the first drag jumps its centre onto the
// pointer.
TEST_F(Handle, FirstDragAfterAnOffCentrePressPutsTheCentreOnThePointer) {
  Tangible* t = table().addTangible(400, 400, 1);
  run.window.press(410, 392);
  EXPECT_EQ(t->x, 400.0f) << "the press itself does not move the handle";
  EXPECT_EQ(t->y, 400.0f);
  run.window.drag(421, 393);
  EXPECT_EQ(t->x, 421.0f);
  EXPECT_EQ(t->y, 393.0f);
}

TEST_F(Handle, FollowsOnlyItsOwnPointerAndOnlyWhileGrabbed) {
  Tangible* t = table().addTangible(400, 400, 1);
  run.window.drag(500, 500);
  EXPECT_EQ(t->x, 400.0f) << "a free handle ignores drags";
  // Grabs with pointer id 0, so the drag sample with id 1 on the next line belongs to another
  // pointer.
  t->pressed(0);
  t->draggEvent(1, 450, 450);
  EXPECT_EQ(t->x, 400.0f) << "a sample of another pointer";
  run.window.release(400, 400);
  EXPECT_FALSE(t->grabbed);
  EXPECT_EQ(t->pointerId, -1);
  run.window.drag(300, 300);
  EXPECT_EQ(t->x, 400.0f) << "released";
}

TEST_F(Handle, ReleasedOnAFreeHandleChangesNothing) {
  Tangible* t = table().addTangible(400, 400, 1);
  t->released();
  EXPECT_FALSE(t->grabbed);
  EXPECT_EQ(t->pointerId, -1);
  EXPECT_EQ(t->x, 400.0f);
}

// The band is 120 pixels wide on each side and both table bounds count as inside: 120 and 1160 are
// inside, while 119.9 and 1160.5 are outside.
TEST_F(Handle, IsOutsideInTheBorderBandUnlessGrabbed) {
  struct Case {
    float x, y;
    bool outside;
  };
  // 1280 by 1024: the table runs from 120 to 1160 across and 120 to 904 down.
  const Case cases[] = {
      {120, 500, false},  {119, 500, true},  {119.9f, 500, true}, {1160, 500, false}, {1161, 500, true},
      {1160.5f, 500, true}, {500, 120, false}, {500, 119, true},  {500, 904, false},   {500, 905, true},
      {640, 512, false},  {12.5f, 12.5f, true},
  };
  Tangible* t = table().addTangible(640, 512, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    t->x = c.x;
    t->y = c.y;
    EXPECT_EQ(t->isOutside(), c.outside);
    // Pressing and releasing around the grabbed check leaves the handle free before the next case.
    t->pressed(0);
    EXPECT_FALSE(t->isOutside()) << "grabbed";
    t->released();
  }
}

TEST_F(Handle, IsOutsideAsksForTheWindowsCurrentSize) {
  Tangible* t = table().addTangible(900, 600, 1);
  EXPECT_FALSE(t->isOutside());
  run.window.setSize(1000, 800);
  EXPECT_TRUE(t->isOutside());
}

TEST(HandleRegistration, GrabbedHandleDeletedOrPressedTwiceLeavesNoRegistration) {
  ASSERT_FALSE(anyPointerListener());
  {
    // The optional lets the app be destroyed inside this scope, so the global event listeners can
    // be checked after teardown.
    std::optional<HeadlessApp> run;
    run.emplace();
    TManager& table = *run->app->manager;
    Tangible* deleted = table.addTangible(300, 300, 1);
    Tangible* pressedTwice = table.addTangible(600, 600, 1);
    run->window.press(300, 300);
    // Presses the second handle twice, with different buttons, to check that a repeated grab
    // leaves only one registration behind.
    run->window.press(600, 600, 2);
    run->window.press(600, 600, 1);
    ASSERT_TRUE(deleted->grabbed);
    ASSERT_TRUE(pressedTwice->grabbed);
    table.removeTangible(deleted);
    ASSERT_EQ(table.tangibles.size(), 1u);
    // The deleted handle must not hear this; the other follows it.
    run->window.drag(650, 640);
    EXPECT_EQ(pressedTwice->x, 650.0f);
    run->window.release(650, 640);
    EXPECT_FALSE(pressedTwice->grabbed);
    run->window.drag(700, 700);
    EXPECT_EQ(pressedTwice->x, 650.0f) << "one release ends a handle pressed twice";
    run.reset();
  }
  EXPECT_FALSE(ofEvents.mouseDragged.hasListeners());
  EXPECT_FALSE(anyPointerListener());
}

// The handle's destructor has to unregister even while grabbed. The final notify sends a drag with
// no handle left to receive it.
TEST(HandleRegistration, HandleDeletedWhileGrabbedByItselfUnregisters) {
  ASSERT_FALSE(ofEvents.mouseDragged.hasListeners());
  {
    Tangible t;
    t.setup(100, 100, 1);
    t.pressed(0);
    EXPECT_TRUE(ofEvents.mouseDragged.hasListeners());
  }
  EXPECT_FALSE(ofEvents.mouseDragged.hasListeners());
  ofMouseEventArgs args;
  args.x = 5;
  args.y = 5;
  ofNotifyEvent(ofEvents.mouseDragged, args);
}
