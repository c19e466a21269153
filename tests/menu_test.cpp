/*
 * Drives the pie menu directly and through the application harness. A TMenu is built at a centre,
 * filled with items whose order fixes their slices, moved with draggEvent, drawn, and released
 * with releaseEvent, which sends the highlight from the last draw as a menuItem carrying the
 * menu's centre. The direct tests read selected, pointerX/Y, active and the font. The MenuChoice
 * tests open menus with a hold and check what the application builds, and the MenuPicture tests
 * sample a real GL frame along rays from the centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "BBouncer.h"
#include "ScratchDir.h"
#include "TManager.h"
#include "TMenu.h"
#include "ofGraphics.h"
#include "ofMath.h"

namespace {
// Catches what a menu sends.
struct Recorder {
  // Copies of every item the menu sends, in the order sent, so the number of sends can be checked
  // too.
  std::vector<menuItem> got;
  void onMenu(menuItem& item) { got.push_back(item); }
};

// The point `dist` pixels from (cx, cy) at `deg` degrees, clockwise on the
// screen from 3 o'clock.
ofPoint polar(float cx, float cy, double deg, double dist) {
  // Screen y grows downward, so a positive angle turns clockwise: polar(0, 0, 90, 50) is (0, 50),
  // straight below the centre.
  double a = deg * OF_PI / 180.0;
  return {static_cast<float>(cx + dist * std::cos(a)), static_cast<float>(cy + dist * std::sin(a))};
}

int darknessAt(const ofFramePixels& f, ofPoint p) {
  return darkness(f, static_cast<int>(p.x), static_cast<int>(p.y));
}

enum MenuKind { SYSTEM, MODE, SINGLE };

// Items take their indices in the order added, and the tables below rely on it: in MODE bang is 0,
// wall 1 and string 2; in SYSTEM CLEAR is 0 and EXIT 1.
void fill(TMenu& menu, MenuKind kind) {
  switch (kind) {
    case SYSTEM:
      menu.addItem(MenuClear, "CLEAR");
      menu.addItem(MenuExit, "EXIT");
      break;
    case MODE:
      menu.addItem(MenuBang, "bang");
      menu.addItem(MenuWall, "wall");
      menu.addItem(MenuString, "string");
      break;
    case SINGLE:
      menu.addItem(7, "only");
      break;
  }
}
}  // namespace

class MenuTest : public testing::Test {
 protected:
  // Keeps a headless application alive for the whole of each direct menu test.
  HeadlessApp run;
};

TEST_F(MenuTest, SelectionTable) {
  struct Case {
    MenuKind kind;
    float dx, dy;
    int want;
    const char* what;
  };
  // Points 50 pixels out on either side of 120 degrees, the edge between the first and second of
  // three slices.
  const ofPoint short120 = polar(0, 0, 119.5, 50), past120 = polar(0, 0, 120.5, 50);
  // As the rows show, a pointer 100 or more pixels out selects nothing, and so does one 2 or fewer
  // pixels out when there are several items. Otherwise the clockwise angle from 3 o'clock picks
  // the item, each item taking 360/n degrees. For example, (2, 1) is 2.24 pixels out at 26.6
  // degrees, inside slice 0 of 0 to 120, and (-50, 0) at 180 degrees is index 1 in both menus.
  const Case cases[] = {
      {MODE, 100, 0, -1, "exactly on the radius"},
      {MODE, 99, 0, 0, "just inside the radius"},
      {MODE, 2, 0, -1, "2 pixels out: dead zone"},
      {MODE, 2, 1, 0, "2.24 pixels out at 26.6 degrees"},
      {MODE, 0, 0, -1, "centre"},
      {MODE, 0, 50, 0, "straight below: bang"},
      {MODE, 0, -50, 2, "straight above: string"},
      {MODE, -50, 0, 1, "straight left: wall"},
      {MODE, 50, 0, 0, "straight right: bang"},
      {MODE, short120.x, short120.y, 0, "just short of 120 degrees: bang"},
      {MODE, past120.x, past120.y, 1, "just past 120 degrees: wall"},
      {MODE, 0, -150, -1, "outside"},
      {SYSTEM, 100, 0, -1, "exactly on the radius"},
      {SYSTEM, 99, 0, 0, "just inside the radius"},
      {SYSTEM, 2, 0, -1, "dead zone"},
      {SYSTEM, 2, 1, 0, "just past the dead zone"},
      {SYSTEM, 0, 50, 0, "straight below: CLEAR"},
      {SYSTEM, 0, -50, 1, "straight above: EXIT"},
      {SYSTEM, -50, 0, 1, "straight left: EXIT"},
      {SYSTEM, 50, 0, 0, "straight right: CLEAR"},
      {SINGLE, 0, 0, 0, "centre of a one-entry menu"},
      {SINGLE, 1, 1, 0, "no dead zone in a one-entry menu"},
      {SINGLE, 0, -99.5f, 0, "just inside"},
      {SINGLE, -100, 0, -1, "on the radius"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMenu menu(0, 400, 400);
    fill(menu, c.kind);
    // Pointer 0 is the menu's own. selected is read only after a draw, because the highlight that
    // counts is the one from the last draw.
    menu.draggEvent(0, 400 + c.dx, 400 + c.dy);
    menu.draw();
    EXPECT_EQ(menu.selected, c.want) << "pointer at +" << c.dx << ",+" << c.dy;
  }
}

TEST_F(MenuTest, OnlyItsOwnPointerMovesOrClosesIt) {
  TMenu menu(0, 400, 400);
  fill(menu, MODE);
  Recorder rec;
  ofAddListener(menu.menuEvent, &rec, &Recorder::onMenu);
  // Pointer 1 is not the menu's: its drag leaves the pointer at the opening centre, and its
  // release neither closes the menu nor sends anything.
  menu.draggEvent(1, 400, 450);
  EXPECT_EQ(menu.pointerX, 400);
  EXPECT_EQ(menu.pointerY, 400);
  menu.releaseEvent(1, 400, 450);
  EXPECT_TRUE(menu.active);
  EXPECT_TRUE(rec.got.empty());
  ofRemoveListener(menu.menuEvent, &rec, &Recorder::onMenu);
}

TEST_F(MenuTest, ReleaseSendsTheLastDrawnHighlight) {
  struct Case {
    const char* what;
    bool drawFirst;
    float drawnX, drawnY;  // pointer at the last draw
    float laterX, laterY;  // dragged to after it, then released there
    int want;
  };
  // The release sends the highlight of the last draw, not the item under the pointer at release.
  // With no draw at all, or a last draw at the centre, in the dead zone or outside, it sends
  // MenuNone.
  const Case cases[] = {
      {"release before any draw", false, 0, 0, 400, 450, MenuNone},
      {"not moved since opening", true, 400, 400, 400, 400, MenuNone},
      {"drawn outside the circle", true, 400, 550, 400, 450, MenuNone},
      {"drawn in the dead zone", true, 401, 401, 350, 400, MenuNone},
      {"drawn in wall, released in bang", true, 350, 400, 400, 450, MenuWall},
      {"drawn in bang, released outside", true, 400, 450, 400, 900, MenuBang},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMenu menu(0, 400, 400);
    fill(menu, MODE);
    Recorder rec;
    ofAddListener(menu.menuEvent, &rec, &Recorder::onMenu);
    if (c.drawFirst) {
      menu.draggEvent(0, c.drawnX, c.drawnY);
      menu.draw();
    }
    menu.draggEvent(0, c.laterX, c.laterY);
    menu.releaseEvent(0, c.laterX, c.laterY);
    EXPECT_FALSE(menu.active);
    ASSERT_EQ(rec.got.size(), 1u);
    EXPECT_EQ(rec.got[0].type, c.want);
    // The sent item holds the menu's centre rather than where the pointer was released, and an
    // empty label.
    EXPECT_EQ(rec.got[0].x, 400);
    EXPECT_EQ(rec.got[0].y, 400);
    EXPECT_EQ(rec.got[0].label, "");
    // Until the table deletes it, a released menu answers a second release
    // with the same choice.
    menu.releaseEvent(0, 0, 0);
    ASSERT_EQ(rec.got.size(), 2u);
    EXPECT_EQ(rec.got[1].type, c.want);
    // Removed at the end of each pass, before rec and the menu go out of scope together.
    ofRemoveListener(menu.menuEvent, &rec, &Recorder::onMenu);
  }
}

TEST_F(MenuTest, EachMenuLoadsTheFontAnew) {
  TMenu withFont(0, 400, 400);
  // The font loads from the working directory when the menu is built.
  EXPECT_TRUE(withFont.font.isLoaded());
  EXPECT_GT(withFont.font.stringWidth("bang"), 0);
  ScratchDir dir;
  TMenu without(0, 400, 400);
  fill(without, MODE);
  // While the ScratchDir exists, the font file is not found.
  EXPECT_FALSE(without.font.isLoaded());
  // Works unlabelled.
  without.draggEvent(0, 400, 450);
  // Keeps the missing-font error off the test output; the selection is still made without labels.
  testing::internal::CaptureStderr();
  without.draw();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(without.selected, 0);
  dir.copyFrom("data/verdana.ttf", "verdana.ttf");
  // A menu built after the copy finds the font, so each menu tries its own load and does not reuse
  // the earlier failure.
  TMenu later(0, 400, 400);
  EXPECT_TRUE(later.font.isLoaded());
}

// The whole path: a hold opens the menu, the kit's pointer events move and
// release it, and the application carries out the choice.
namespace {
// The one menu on the table after a hold at (x, y), or nullptr.
template <class Run>
TMenu* openMenu(Run& run, int x, int y) {
  run.pointer.hold(x, y);
  // Anything other than exactly one open menu gives nullptr, so the ASSERT_NE calls that follow
  // catch both a missing menu and a stray one.
  return run.app->manager->menus.size() == 1 ? run.app->manager->menus[0] : nullptr;
}
}  // namespace

TEST(MenuChoice, ModeChoicesAddAtTheMenuCentre) {
  struct Case {
    const char* what;
    int dragX, dragY;
    size_t bangs, walls, strings;
  } cases[] = {
      {"below: bang", 400, 450, 1, 0, 0},
      {"left: wall", 350, 400, 0, 1, 0},
      {"above: string", 400, 350, 0, 0, 1},
      {"centre: nothing", 400, 400, 0, 0, 0},
      {"outside: nothing", 400, 520, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessApp run;
    TMenu* menu = openMenu(run, 400, 400);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 3u);
    Recorder rec;
    ofAddListener(menu->menuEvent, &rec, &Recorder::onMenu);
    run.window.drag(c.dragX, c.dragY);
    run.window.frame();
    // The release lands 7 and 3 pixels away from the drawn spot, yet the choice follows the slice
    // drawn in the frame before. A drag 120 pixels below the centre is outside the circle and
    // builds nothing.
    run.window.release(c.dragX + 7, c.dragY + 3);
    ASSERT_EQ(rec.got.size(), 1u);
    EXPECT_EQ(rec.got[0].x, 400);
    EXPECT_EQ(rec.got[0].y, 400);
    EXPECT_EQ(run.app->bouncer->bangs.size(), c.bangs);
    EXPECT_EQ(run.app->bouncer->walls.size(), c.walls);
    EXPECT_EQ(run.app->bouncer->strings.size(), c.strings);
    // Must come before the next frame, which deletes the released menu and its menuEvent with it.
    ofRemoveListener(menu->menuEvent, &rec, &Recorder::onMenu);
    run.window.frame();
    EXPECT_TRUE(run.app->manager->menus.empty());
  }
}

TEST(MenuChoice, ClearEmptiesTheBouncer) {
  HeadlessApp run;
  BBouncer* bouncer = run.app->bouncer;
  bouncer->addBang(400, 400);
  bouncer->addWall(700, 400);
  bouncer->addString(400, 700);
  bouncer->addBang(800, 700);
  run.window.frame();
  // A hold at x = 60 opens the two-entry system menu rather than the three-entry mode menu.
  TMenu* menu = openMenu(run, 60, 512);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 2u);
  EXPECT_EQ(menu->items[0].label, "CLEAR");
  // Straight below, 48 pixels out: CLEAR.
  run.window.drag(60, 560);
  run.window.frame();
  run.window.release(60, 560);
  EXPECT_TRUE(bouncer->bangs.empty());
  EXPECT_TRUE(bouncer->walls.empty());
  EXPECT_TRUE(bouncer->strings.empty());
  run.window.frame();
  // The mode menu is offered as before.
  menu = openMenu(run, 400, 400);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->items.size(), 3u);
}

TEST(MenuChoice, ExitEndsTheProcessWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only an exit with status 0 from within the choice passes. If holdAndChoose returns either way,
  // abort ends the child by a signal, which ExitedWithCode(0) rejects.
  EXPECT_EXIT(
      {
        HeadlessApp run;
        if (!run.pointer.holdAndChoose(60, 512, MenuExit)) std::abort();
        // Only reached if the release returned.
        std::abort();
      },
      testing::ExitedWithCode(0), "");
}

// Pictures of the open menu from a real GL render.
TEST(MenuPicture, HighlightedSliceDarkOthersLight) {
  struct Case {
    const char* what;
    int cx, cy, dragX, dragY;
    int selected;
    std::vector<double> dark, light;  // degrees clockwise from 3 o'clock
  } cases[] = {
      {"mode menu, bang", 640, 512, 640, 562, 0, {5, 30, 90, 115}, {125, 180, 235, 245, 300, 355}},
      {"mode menu, wall", 640, 512, 590, 512, 1, {125, 150, 210, 235}, {5, 60, 115, 245, 270, 355}},
      {"mode menu, string", 640, 512, 640, 462, 2, {245, 270, 300, 355}, {5, 60, 115, 125, 180, 235}},
      {"system menu, EXIT", 60, 512, 60, 462, 1, {240, 270, 300}, {60, 90, 120}},
      {"system menu, CLEAR", 60, 512, 60, 562, 0, {60, 90, 120}, {240, 270, 300}},
  };
  // Dark and light directions sit 5 degrees inside and outside the slice edges, at 0, 120 and 240
  // degrees for the mode menu and at 0 and 180 for the system menu.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlutApp run;
    TMenu* menu = openMenu(run, c.cx, c.cy);
    ASSERT_NE(menu, nullptr);
    run.pointer.drag(c.dragX, c.dragY);
    run.frame();
    EXPECT_EQ(menu->selected, c.selected);
    const ofFramePixels& f = run.pixels();
    for (double deg : c.dark) {
      // 80 pixels out lies inside the radius of 100 found by the selection table.
      ofPoint p = polar(c.cx, c.cy, deg, 80);
      EXPECT_GT(darknessAt(f, p), 150) << deg << " degrees";
    }
    for (double deg : c.light) {
      ofPoint p = polar(c.cx, c.cy, deg, 80);
      EXPECT_LT(darknessAt(f, p), 40) << deg << " degrees";
    }
    // Nothing of the slice past the rim.
    for (double deg : c.dark) {
      // 110 pixels out lies past the rim of radius 100.
      ofPoint p = polar(c.cx, c.cy, deg, 110);
      EXPECT_LT(darknessAt(f, p), 20) << deg << " degrees, outside";
    }
    // Left open: releasing on "EXIT" would end the test run.
  }
}

namespace {
struct LabelBox {
  const char* label;
  double deg;  // anchor direction; the anchor lies 50 pixels out
  bool highlighted;
};

// Pixels that differ from the slice beneath: light on the dark slice, dark on
// a light one.
int textPixels(const ofFramePixels& f, const TMenu& menu, const LabelBox& box, float width) {
  // For bang at 60 degrees around (640, 512), the anchor is (665, 555.3).
  ofPoint anchor = polar(menu.x, menu.y, box.deg, 50);
  int count = 0;
  // Rows from 14 pixels above the anchor to 4 below, and columns from 1 pixel past each end of a
  // label of the given width centred on it.
  for (int y = static_cast<int>(anchor.y) - 14; y <= static_cast<int>(anchor.y) + 4; y++) {
    const int left = static_cast<int>(anchor.x - width / 2) - 1;
    const int right = static_cast<int>(anchor.x + width / 2) + 1;
    for (int x = left; x <= right; x++) {
      int d = darkness(f, x, y);
      // A highlighted slice is dark, so its text counts as light (under 120); on a light slice,
      // text counts as dark (over 100).
      if (box.highlighted ? d < 120 : d > 100) count++;
    }
  }
  return count;
}

// 60, 180 and 300 degrees are the middles of the three 120-degree slices. Only bang is
// highlighted, because these tests drag straight below the centre.
const LabelBox kModeLabels[] = {{"bang", 60, true}, {"wall", 180, false}, {"string", 300, false}};
}  // namespace

TEST(MenuPicture, LabelsAtTheirAnchors) {
  GlutApp run;
  TMenu* menu = openMenu(run, 640, 512);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->font.isLoaded());
  run.pointer.drag(640, 562);
  run.frame();
  for (const LabelBox& box : kModeLabels) {
    SCOPED_TRACE(box.label);
    float width = menu->font.stringWidth(box.label);
    EXPECT_GT(textPixels(run.pixels(), *menu, box, width), 15);
    // Centred on the anchor: nothing of it a few pixels past either end.
    ofPoint anchor = polar(menu->x, menu->y, box.deg, 50);
    int outside = 0;
    for (int y = static_cast<int>(anchor.y) - 14; y <= static_cast<int>(anchor.y) + 4; y++) {
      // Columns 4 pixels past each end of the label must match the slice beneath.
      const int left = static_cast<int>(anchor.x - width / 2) - 4;
      const int right = static_cast<int>(anchor.x + width / 2) + 4;
      for (int x : {left, right}) {
        int d = darkness(run.pixels(), x, y);
        if (box.highlighted ? d < 120 : d > 100) outside++;
      }
    }
    EXPECT_EQ(outside, 0);
  }
}

TEST(MenuPicture, WithoutTheFontMenusWorkUnlabelled) {
  GlutApp run;
  ScratchDir dir;
  // Capturing before opening the menu covers the error whether the build or the frame logs it.
  testing::internal::CaptureStderr();
  TMenu* menu = openMenu(run, 640, 512);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->font.isLoaded());
  run.pointer.drag(640, 562);
  run.frame();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("OF_ERROR: "), std::string::npos);
  EXPECT_EQ(menu->selected, 0);
  // (680, 572) is 72 pixels out at 56 degrees, inside the highlighted bang slice.
  EXPECT_GT(darkness(run.pixels(), 640 + 40, 512 + 60), 150);
  for (const LabelBox& box : kModeLabels) {
    SCOPED_TRACE(box.label);
    // Any width the label could have had.
    EXPECT_EQ(textPixels(run.pixels(), *menu, box, 40), 0);
  }
  // An unlabelled menu still carries out its choice: releasing on bang adds one bang.
  run.pointer.release(640, 562);
  EXPECT_EQ(run.app->bouncer->bangs.size(), 1u);
}
