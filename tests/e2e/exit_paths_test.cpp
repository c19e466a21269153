// The ways out of the real program while its instrument plays: "EXIT",
// Escape and the window's close control, also with a handle held, a menu
// open or a hold pending; without an audio device; and after a drag out of a
// window smaller than the screen. Each ends with status 0 and nothing on the
// console. The sanitizer build runs these too, where any sanitizer report or
// leak shows on the console and changes the exit status.
#include <gtest/gtest.h>

#include <thread>

#include "RealProgram.h"

using namespace e2e;
using std::chrono::seconds;

namespace {

constexpr Point kBody{300, 512};    // a bang firing to the right
constexpr Point kString{500, 412};  // a string hanging across the balls' path
constexpr Point kWall{650, 412};    // a wall across their path, behind it
constexpr Point kFree{900, 800};    // empty table

// Builds the instrument from the menus and waits for a ball between the
// string and the wall.
void playInstrument(Session& run) {
  ASSERT_TRUE(run.choose("bang", kBody));
  ASSERT_TRUE(run.choose("string", kString));
  ASSERT_TRUE(run.choose("wall", kWall));
  ASSERT_TRUE(run.waitToSee([](const Picture& pic) { return wallBar(pic, kWall) && stringLine(pic, kString); }))
      << "the wall and the string are not where they were chosen";
  ASSERT_TRUE(seeBallsPass(run, 520, 495, 630, 530, 1)) << "no ball reached the wall";
}

enum class Busy { Nothing, HandleHeld, MenuOpen, HoldPending };

struct Way {
  const char* exit;  // "EXIT", "Escape" or "close"
  Busy busy;
};

std::string wayName(const Way& way) {
  static const char* busy[] = {"", "WithAHandleHeld", "WithAMenuOpen", "WithAHoldPending"};
  return std::string(way.exit) + busy[static_cast<int>(way.busy)];
}
std::string testName(const ::testing::TestParamInfo<Way>& info) { return wayName(info.param); }
void PrintTo(const Way& way, std::ostream* out) { *out << wayName(way); }

class ExitWhilePlaying : public RealProgram, public ::testing::WithParamInterface<Way> {};

}  // namespace

TEST_P(ExitWhilePlaying, EndsWithStatusZeroAndAQuietConsole) {
  const Way way = GetParam();
  playInstrument(run);
  if (HasFatalFailure()) return;
  switch (way.busy) {
    case Busy::Nothing: break;
    case Busy::HandleHeld:
      run.dragHandle(kBody, {kBody.x + 40, kBody.y + 60}, false);
      ASSERT_TRUE(run.waitToSee([](const Picture& pic) { return handleAt(pic, {kBody.x + 40, kBody.y + 60}); }))
          << "the bang's body did not follow the pointer";
      break;
    case Busy::MenuOpen: ASSERT_TRUE(run.openMenu(kFree)); break;
    case Busy::HoldPending:
      // Pressed and still, a fifth of a second short of a menu.
      run.display.moveTo(kFree.x, kFree.y);
      run.display.pressButton();
      break;
  }
  const std::string exit = way.exit;
  if (exit == "EXIT") {
    ASSERT_TRUE(run.choose("EXIT", {60, 700}));
  } else if (exit == "Escape") {
    run.pressEscape();
  } else {
    const Window window = run.display.findClosableWindow();
    ASSERT_NE(window, 0u) << "no window offers a close control";
    run.display.sendDeleteWindow(window);
  }
  EXPECT_EQ(run.exitStatus(seconds(60)), 0);
  EXPECT_EQ(run.program->log(), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitWhilePlaying,
                         ::testing::Values(Way{"EXIT", Busy::Nothing}, Way{"Escape", Busy::Nothing},
                                           Way{"close", Busy::Nothing}, Way{"Escape", Busy::HandleHeld},
                                           Way{"Escape", Busy::MenuOpen}, Way{"Escape", Busy::HoldPending},
                                           Way{"close", Busy::HandleHeld}, Way{"close", Busy::MenuOpen},
                                           Way{"close", Busy::HoldPending}),
                         testName);

class NoAudioDevice : public RealProgram {
 protected:
  NoAudioDevice() : RealProgram(sourceDir(), Audio::NoDevice) {}
};

TEST_F(NoAudioDevice, WarnsOncePlaysOnSilentlyAndEndsWithStatusZeroOnEscape) {
  playInstrument(run);
  if (HasFatalFailure()) return;
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(seconds(60)), 0);
  const std::vector<std::string> console = run.program->logLines();
  ASSERT_EQ(console.size(), 1u) << run.program->log();
  EXPECT_EQ(console[0].rfind("OF_WARNING: ", 0), 0u) << console[0];
  EXPECT_NE(console[0].find("audio device"), std::string::npos) << console[0];
}

// A window smaller than the screen, as under a window manager: a handle
// dragged out of the window and back in, then Escape.
TEST_F(RealProgram, SmallerWindowDragOutAndBackEndsWithStatusZeroAndAQuietConsole) {
  const Window window = run.display.findClosableWindow();
  ASSERT_NE(window, 0u) << "no program window found";
  const Point origin{100, 100};
  run.display.moveResizeWindow(window, origin.x, origin.y, 800, 600);
  // The screen's background shows beside the window.
  ASSERT_TRUE(run.waitToSee([](const Picture& pic) { return pic.darkness(1100, 900) > 0; }))
      << "the window still covers the screen";
  const Point top{origin.x + 400, origin.y + 200};
  ASSERT_TRUE(run.choose("wall", top));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return wallBar(pic, top); }))
      << "no wall hanging from the menu's centre";
  run.dragHandle(top, {1100, top.y}, false);
  run.display.glideTo(top.x, top.y + 50);
  run.display.releaseButton();
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return handleAt(pic, {top.x, top.y + 50}); }))
      << "the handle did not come back with the pointer";
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(seconds(60)), 0);
  EXPECT_EQ(run.program->log(), "");
}
