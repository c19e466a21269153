/*
 * Drives testApp through a headless window and the ofCore entry points. The tests check the
 * start-up drawing state, that pointer input before the first frame is dropped, the order of the
 * exit steps, and what menu choices do to the instrument. Tracing tests point the global trace at
 * a local log and reset it to null before the log goes out of scope; note() does nothing while it
 * is null. The exit-path tests run in death-test children and write their trace to stderr, since
 * the process ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "AppHarness.h"
#include "BBouncer.h"
#include "TManager.h"
#include "ofGraphicsInternal.h"

namespace {

// trace must be null whenever no test's log is alive, because every traced callback writes through
// it.
std::vector<std::string>* trace = nullptr;
void note(const std::string& what) {
  if (trace) trace->push_back(what);
}

// The application with its pointer callbacks, exit and destructor traced.
class TracedApp : public testApp {
 public:
  void mousePressed(int, int, int) override { note("app press"); }
  void mouseDragged(int, int, int) override { note("app drag"); }
  void mouseReleased(int, int, int) override { note("app release"); }
  void mouseMoved(int, int) override { note("app move"); }
  void exit() override { note("app exit"); }
  ~TracedApp() override { note("app deleted"); }
};

// Registered on the global events, it shows where each event's listeners run relative to the app's
// own callbacks.
struct KitListener {
  void press(ofMouseEventArgs&) { note("event press"); }
  void drag(ofMouseEventArgs&) { note("event drag"); }
  void release(ofMouseEventArgs&) { note("event release"); }
  void move(ofMouseEventArgs&) { note("event move"); }
  void exit(ofEventArgs&) { note("event exit"); }
};

using Entries = std::vector<std::pair<int, std::string>>;
Entries entries(const std::vector<menuItem>& items) {
  Entries out;
  for (const menuItem& i : items) out.emplace_back(i.type, i.label);
  return out;
}
// The three mode entries the table's menu holds after setup, and still holds after a clear.
const Entries kModeEntries = {{MenuBang, "bang"}, {MenuWall, "wall"}, {MenuString, "string"}};

class App : public ::testing::Test {
 protected:
  HeadlessApp run;
  TManager& table() { return *run.app->manager; }
  BBouncer& bouncer() { return *run.app->bouncer; }
  size_t objects() { return bouncer().bangs.size() + bouncer().walls.size() + bouncer().strings.size(); }
  // This skips the on-screen menu by handing receiveMenuEvent the same kind of payload a released
  // TMenu sends.
  void choose(int type, float x, float y) {
    menuItem item;
    item.type = type;
    item.x = x;
    item.y = y;
    run.app->receiveMenuEvent(item);
  }
};

}  // namespace

TEST(AppStart, SetupSetsTheDrawingStateAndTheFirstDrawStoresWhite) {
  ofAppHeadlessWindow window(1280, 1024);
  ofSetupOpenGL(&window, 1280, 1024, OF_FULLSCREEN);
  testApp* app = new testApp();
  ofRunApp(app);
  EXPECT_EQ(ofGetAppPtr(), app);
  EXPECT_EQ(ofGetCircleResolution(), 66);
  EXPECT_TRUE(ofGetSmoothing());
  EXPECT_EQ(ofGetFrameIntervalMs(), 16);
  EXPECT_EQ(app->mode, 0);
  EXPECT_EQ(entries(app->manager->items), kModeEntries);
  EXPECT_TRUE(app->manager->tangibles.empty()) << "the bouncer's start-up wall gave its handles back";
  int r, g, b;
  ofGetBackground(r, g, b);
  // Only the channel sum is compared: grey 200 in each channel gives 600, and white gives 765.
  EXPECT_EQ(r + g + b, 3 * 200) << "grey until the first draw";
  window.frame();
  ofGetBackground(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  window.close();
  EXPECT_EQ(ofGetAppPtr(), nullptr);
}

TEST(AppStart, PointerInputBeforeTheFirstDisplayedFrameIsIgnored) {
  std::vector<std::string> log;
  trace = &log;
  KitListener kit;
  ofAddListener(ofEvents.mousePressed, &kit, &KitListener::press);
  ofAddListener(ofEvents.mouseDragged, &kit, &KitListener::drag);
  ofAddListener(ofEvents.mouseReleased, &kit, &KitListener::release);
  ofAddListener(ofEvents.mouseMoved, &kit, &KitListener::move);
  {
    ofAppHeadlessWindow window(1280, 1024);
    ofSetupOpenGL(&window, 1280, 1024, OF_FULLSCREEN);
    TracedApp* app = new TracedApp();
    ofRunApp(app);
    window.press(640, 512);
    window.drag(650, 512);
    window.release(650, 512);
    // Pointer moves go straight through ofCore::mouseMoved.
    ofCore::mouseMoved(700, 512);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(app->manager->delayers.empty());
    // The ignored input left mouseX at its initial 0.
    EXPECT_EQ(app->mouseX, 0);

    window.frame();
    window.press(640, 512);
    EXPECT_EQ(app->manager->delayers.size(), 1u) << "the table hears the press after the first frame";
    window.drag(645, 515);
    ofCore::mouseMoved(646, 516);
    window.release(647, 517);
    EXPECT_EQ(app->mouseX, 647);
    EXPECT_EQ(app->mouseY, 517);
    // For each event, the app's callback runs before the listeners on ofEvents.
    EXPECT_EQ(log, (std::vector<std::string>{"app press", "event press", "app drag", "event drag", "app move",
                                             "event move", "app release", "event release"}));
    log.clear();
    window.close();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"app exit", "app deleted"}));
  ofRemoveListener(ofEvents.mousePressed, &kit, &KitListener::press);
  ofRemoveListener(ofEvents.mouseDragged, &kit, &KitListener::drag);
  ofRemoveListener(ofEvents.mouseReleased, &kit, &KitListener::release);
  ofRemoveListener(ofEvents.mouseMoved, &kit, &KitListener::move);
  trace = nullptr;
}

TEST(AppExit, HookCallsExitThenTheExitEventThenDeletesTheAppOnce) {
  std::vector<std::string> log;
  trace = &log;
  KitListener kit;
  ofAddListener(ofEvents.exit, &kit, &KitListener::exit);
  {
    ofAppHeadlessWindow window(1280, 1024);
    ofSetupOpenGL(&window, 1280, 1024, OF_FULLSCREEN);
    ofRunApp(new TracedApp());
    window.frame();
    window.close();
    // A second close must not repeat exit or delete the app again; the log shows each step once.
    window.close();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"app exit", "event exit", "app deleted"}));
  ofRemoveListener(ofEvents.exit, &kit, &KitListener::exit);
  trace = nullptr;
}

namespace {
// For the exit paths, which end the process: the trace goes to stderr.
class LoudApp : public testApp {
 public:
  void keyPressed(int key) override { std::fprintf(stderr, "[key %d]", key); }
  void exit() override { std::fprintf(stderr, "[app exit]"); }
  ~LoudApp() override { std::fprintf(stderr, "[app deleted]\n"); }
};
struct LoudListener {
  void key(ofKeyEventArgs& args) { std::fprintf(stderr, "[event key %d]", args.key); }
};

void startLoud(ofAppHeadlessWindow& window) {
  ofSetupOpenGL(&window, 1280, 1024, OF_FULLSCREEN);
  ofRunApp(new LoudApp());
  window.frame();
}
}  // namespace

TEST(AppExitDeathTest, EscapeEndsTheProcessWithStatusZeroThroughTheExitHook) {
  // The threadsafe style re-runs the test binary for the child, so the child starts from a fresh
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The anchored pattern requires the key trace for 'a' and for escape, then exit and deletion,
  // with nothing printed afterwards. Any "[still running]" output would make the match fail.
  EXPECT_EXIT(
      {
        ofAppHeadlessWindow window(1280, 1024);
        startLoud(window);
        LoudListener listener;
        ofAddListener(ofEvents.keyPressed, &listener, &LoudListener::key);
        ofCore::keyPressed('a');
        ofCore::keyPressed(OF_KEY_ESC);
        std::fprintf(stderr, "[still running]");
      },
      ::testing::ExitedWithCode(0),
      "\\[key 97\\]\\[event key 97\\]\\[key 27\\]\\[event key 27\\]\\[app exit\\]\\[app deleted\\]\n$");
}

TEST(AppExitDeathTest, ExitFromTheSystemMenuEndsTheProcessWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ofAppHeadlessWindow window(1280, 1024);
        startLoud(window);
        testApp* app = static_cast<testApp*>(ofGetAppPtr());
        menuItem wall;
        wall.type = MenuWall;
        wall.x = 400;
        wall.y = 300;
        app->receiveMenuEvent(wall);
        // Hold in the bottom band, drag up into "EXIT" and let go there.
        Pointer pointer([&window] { window.frame(); });
        if (!pointer.holdAndChoose(640, 1000, MenuExit)) std::abort();
        std::fprintf(stderr, "[still running]");
      },
      ::testing::ExitedWithCode(0), "\\[app exit\\]\\[app deleted\\]\n$");
}

TEST_F(App, MenuEventsOfUnknownTypeChangeNothing) {
  choose(MenuWall, 400, 300);
  choose(MenuBang, 700, 500);
  const size_t handles = table().tangibles.size();
  const size_t before = objects();
  ASSERT_EQ(before, 2u);
  // These cover zero, MenuNone, one past the last code, a large value and INT_MIN.
  for (int type : {0, int{MenuNone}, MenuString + 1, 100, INT_MIN}) {
    SCOPED_TRACE(type);
    choose(type, 640, 512);
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(table().tangibles.size(), handles);
    EXPECT_EQ(run.app->mode, 0);
    EXPECT_EQ(entries(table().items), kModeEntries);
  }
}

TEST_F(App, ClearEmptiesTheInstrumentAndKeepsModeAndEntries) {
  choose(MenuClear, 640, 512);  // on an empty table
  EXPECT_EQ(objects(), 0u);
  EXPECT_TRUE(table().tangibles.empty());
  EXPECT_EQ(run.app->mode, 0);
  EXPECT_EQ(entries(table().items), kModeEntries);
  // Drawing frames after a clear checks that the emptied table still draws.
  run.window.frames(2);

  choose(MenuWall, 400, 300);
  choose(MenuString, 600, 300);
  choose(MenuBang, 700, 500);
  EXPECT_EQ(objects(), 3u);
  EXPECT_FALSE(table().tangibles.empty());
  choose(MenuClear, 640, 512);
  EXPECT_EQ(objects(), 0u);
  EXPECT_TRUE(table().tangibles.empty()) << "every object gave its handles back";
  EXPECT_EQ(run.app->mode, 0);
  EXPECT_EQ(entries(table().items), kModeEntries);
  run.window.frames(2);
}
