#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "BBall.h"
#include "BBang.h"
#include "BBouncer.h"
#include "BString.h"
#include "BWall.h"
#include "ScratchDir.h"
#include "TManager.h"
#include "menuItem.h"
#include "ofGraphics.h"
#include "ofSoundPlayerInternal.h"

namespace {

// A list entry that records what the pass did to it.
struct Probe {
  Probe(char name, bool alive, std::string& log) : name(name), alive(alive), log(log) {}
  ~Probe() { log += std::string("x") + name; }
  void update() { log += std::string("u") + name; }
  char name;
  bool alive;
  std::string& log;
};

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

}  // namespace

TEST(BouncerPass, DeletesDeadEntriesAndUpdatesEveryLiveOneOnce) {
  struct Case {
    const char* alive;  // one letter per entry: L live, D dead
    const char* log;    // what the pass does, in order
    const char* left;   // the entries left
  };
  const Case cases[] = {
      {"", "", ""},
      {"LDDL", "uaxbxcud", "ad"},  // neighbours both dead, the live one after them once
      {"DDL", "xaxbuc", "c"},
      {"DDD", "xaxbxc", ""},  // all dead: empty after one pass
      {"LLD", "uaubxc", "ab"},  // the last entry dead
      {"D", "xa", ""},
      {"LDLDL", "uaxbucxdue", "ace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alive);
    std::string log;
    std::vector<Probe*> list;
    for (int i = 0; c.alive[i]; i++) list.push_back(new Probe(static_cast<char>('a' + i), c.alive[i] == 'L', log));
    bUpdatePass(list);
    EXPECT_EQ(log, c.log);
    std::string left;
    for (Probe* p : list) left += p->name;
    EXPECT_EQ(left, c.left);
    for (Probe* p : list) delete p;
  }
}

TEST(Bouncer, WallPassDropsDeadWallsOnly) {
  HeadlessApp run;
  BBouncer* b = run.app->bouncer;
  for (int i = 0; i < 4; i++) b->addWall(200.0f + 100 * i, 300);
  std::vector<BWall*> walls = b->walls;
  walls[1]->alive = false;
  walls[2]->alive = false;
  // The wall after the dead pair is updated: its speed follows its new length.
  walls[3]->end->y = 700;
  walls[3]->sound->setSpeed(7);
  b->update();
  ASSERT_EQ(b->walls.size(), 2u);
  EXPECT_EQ(b->walls[0], walls[0]);
  EXPECT_EQ(b->walls[1], walls[3]);
  EXPECT_FLOAT_EQ(walls[3]->sound->getSpeed(), 2);
  EXPECT_EQ(run.app->manager->tangibles.size(), 4u);

  // The last entry dead, then all dead.
  walls[3]->alive = false;
  b->update();
  ASSERT_EQ(b->walls.size(), 1u);
  EXPECT_EQ(b->walls[0], walls[0]);
  walls[0]->alive = false;
  b->update();
  EXPECT_TRUE(b->walls.empty());
  EXPECT_TRUE(run.app->manager->tangibles.empty());
  b->update();
  b->draw();
  b->cleanup();
}

TEST(Bouncer, WallThatDiesThisFrameStillTurnsBallsAndKnocks) {
  HeadlessApp run;
  BBouncer* b = run.app->bouncer;
  b->addBang(1000, 850);  // its own first ball leaves much later
  BBang* bang = b->bangs.back();
  b->addWall(640, 300);
  BWall* wall = b->walls.back();
  run.window.frame();
  // A ball that this frame's update moves to (625, 400), next to the bar.
  BBall* ball = new BBall();
  ball->setup(615, 400, 0, 10);
  bang->balls.push_back(ball);
  // The wall is dropped by its end handle in the band.
  wall->end->y = 1000;
  b->update();
  EXPECT_FALSE(wall->alive);
  ASSERT_EQ(b->walls.size(), 1u);
  EXPECT_FLOAT_EQ(ball->x, 625);
  EXPECT_NEAR(ball->vx, -10, 1e-3);  // turned by the dying wall
  EXPECT_TRUE(wall->hitFlash);
  EXPECT_EQ(ofSoundGetVoiceCount(*wall->sound), 1);
  b->update();
  EXPECT_TRUE(b->walls.empty());
  EXPECT_NEAR(ball->vx, -10, 1e-3);
}

TEST(Bouncer, StartUpLeavesNothingAndReportsMissingSampleOnce) {
  ScratchDir here;  // data/ without "wall.wav"
  testing::internal::CaptureStderr();
  std::string err;
  {
    HeadlessApp run;
    err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ofSoundIsStarted());  // even by a failed load
    EXPECT_TRUE(run.app->bouncer->bangs.empty());
    EXPECT_TRUE(run.app->bouncer->walls.empty());
    EXPECT_TRUE(run.app->bouncer->strings.empty());
    EXPECT_TRUE(run.app->manager->tangibles.empty());
  }
  EXPECT_EQ(count(err, "OF_ERROR: ofSoundPlayer: Could not load sound file data/wall.wav: not found\n"), 1) << err;
  EXPECT_EQ(count(err, "Could not load"), 1) << err;
}

TEST(Bouncer, StartUpStartsTheSoundSystemWithoutAVoice) {
  ofSoundShutdown();
  testing::internal::CaptureStderr();
  HeadlessApp run;
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ofSoundIsStarted());
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
  EXPECT_EQ(count(err, "Could not load"), 0) << err;
  EXPECT_TRUE(run.app->manager->tangibles.empty());
}

TEST(Bouncer, ClearRemovesEveryObjectAndHandle) {
  HeadlessApp run;
  BBouncer* b = run.app->bouncer;
  b->addBang(300, 300);
  b->addWall(500, 300);
  b->addString(700, 300);
  b->addWall(900, 300);
  run.window.frame();
  EXPECT_EQ(run.app->manager->tangibles.size(), 8u);
  menuItem clear;
  clear.type = MenuClear;
  clear.x = 100;
  clear.y = 100;
  run.app->receiveMenuEvent(clear);
  EXPECT_TRUE(b->bangs.empty());
  EXPECT_TRUE(b->walls.empty());
  EXPECT_TRUE(b->strings.empty());
  EXPECT_TRUE(run.app->manager->tangibles.empty());
  run.window.frame();
}

TEST(Bouncer, MenuChoicesAddObjectsAtTheMenuCentre) {
  HeadlessApp run;
  BBouncer* b = run.app->bouncer;
  menuItem item;
  item.type = MenuWall;
  item.x = 400;
  item.y = 350;
  run.app->receiveMenuEvent(item);
  ASSERT_EQ(b->walls.size(), 1u);
  EXPECT_EQ(b->walls[0]->start->x, 400);
  EXPECT_EQ(b->walls[0]->start->y, 350);
  EXPECT_EQ(b->walls[0]->end->y, 550);
  item.type = MenuBang;
  run.app->receiveMenuEvent(item);
  item.type = MenuString;
  run.app->receiveMenuEvent(item);
  EXPECT_EQ(b->bangs.size(), 1u);
  EXPECT_EQ(b->strings.size(), 1u);
  EXPECT_EQ(run.app->manager->tangibles.size(), 6u);
}

TEST(Bouncer, DrawsStringsAfterWalls) {
  HeadlessApp run;
  BBouncer* b = run.app->bouncer;
  // A string added before a wall is still drawn after it: the string leaves
  // the fill mode at outline, a solid wall at filled.
  b->addString(300, 300);
  b->addWall(500, 300);
  run.window.frame();
  b->draw();
  EXPECT_EQ(ofGetFill(), OF_OUTLINE);
  b->strings.back()->alive = false;
  b->update();
  b->draw();
  EXPECT_EQ(ofGetFill(), OF_FILLED);
}

// Bangs lie under walls: the white disc of a bang's head, where a wall's bar
// crosses it, shows the bar.
TEST(BouncerPicture, WallsLieOverBangs) {
  GlutApp run;
  BBouncer* b = run.app->bouncer;
  b->addBang(400, 500);  // head at (500, 500)
  b->addWall(505, 400);  // bar from x 495 to 515, y 400 to 600
  b->bangs.back()->head->visible = false;
  b->walls.back()->start->visible = false;
  run.frame();
  const ofFramePixels& f = run.pixels();
  EXPECT_LT(darkness(f, 492, 503), 60);   // the disc beside the bar: white
  EXPECT_GT(darkness(f, 500, 505), 200);  // the disc under the bar: black
  EXPECT_GT(darkness(f, 505, 450), 200);
}
