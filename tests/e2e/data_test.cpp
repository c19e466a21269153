// The real program started in a copy of its folder in which one data file is
// missing, empty or corrupt: it starts, logs the error, runs without labels
// or silent, and ends with status 0 on Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "RealProgram.h"

using namespace e2e;
using std::chrono::seconds;
namespace fs = std::filesystem;

namespace {

using Damage = std::tuple<std::string, std::string>;  // file, how

// A copy of the program's data folder with one file damaged; made before the
// program starts.
struct DamagedCopy {
  TempDir folder;
  explicit DamagedCopy(const Damage& damage) {
    const auto& [file, how] = damage;
    fs::copy(fs::path(sourceDir()) / "data", fs::path(folder.path()) / "data", fs::copy_options::recursive);
    const fs::path target = fs::path(folder.path()) / "data" / file;
    if (how == "missing") {
      fs::remove(target);
    } else if (how == "empty") {
      writeFile(target.string(), "");
    } else {
      // Corrupt: the header overwritten, the length kept.
      std::fstream f(target, std::ios::in | std::ios::out | std::ios::binary);
      for (int i = 0; i < 256; i++) f.put(static_cast<char>((i * 37 + 11) & 0xff));
    }
  }
};

class DamagedData : private DamagedCopy, public RealProgram, public ::testing::WithParamInterface<Damage> {
 protected:
  DamagedData() : DamagedCopy(GetParam()), RealProgram(folder.path()) {}
  std::string file() const { return std::get<0>(GetParam()); }
};

bool logHasLine(const Program& program, const std::string& start, const std::string& part) {
  for (const std::string& line : program.logLines()) {
    if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

TEST_P(DamagedData, StartsLogsTheErrorRunsWithoutItAndEndsWithStatusZeroOnEscape) {
  const std::string name = file();
  if (name == "verdana.ttf") {
    // The menus open and work, without labels.
    const Point c{640, 512};
    ASSERT_TRUE(run.openMenu(c));
    for (double deg : {60.0, 180.0, 300.0}) EXPECT_EQ(labelInk(run.last, c, deg), 0) << "a label at " << deg;
    EXPECT_TRUE(run.chooseFromMenu(c, {-50, 0}));
    EXPECT_TRUE(run.waitToSee([&](const Picture& pic) { return wallBar(pic, c); })) << "no wall from the menu";
    EXPECT_TRUE(logHasLine(*run.program, "OF_ERROR: ", "font")) << run.program->log();
  } else {
    // A ball hits the wall, or crosses the string, in silence.
    const bool wall = name == "wall.wav";
    const Point object{605, 200}, body{300, 300};
    ASSERT_TRUE(run.choose(wall ? "wall" : "string", object));
    ASSERT_TRUE(run.choose("bang", body));
    ASSERT_TRUE(run.waitToSee([&](const Picture& pic) {
      return (wall ? wallBar(pic, object) : stringLine(pic, object)) && handleAt(pic, body);
    }));
    const Picture before = run.last;
    if (wall) {
      EXPECT_TRUE(run.waitToSee(
          [&](const Picture& pic) {
            return ringAround(pic, {590, 300}, before);
          },
          seconds(30)))
          << "no ball hit the wall";
    } else {
      // Plucked, it still trembles: 25 frames after the crossing, with the
      // ball 250 pixels on and the crossing's ring gone, its line is bent.
      EXPECT_TRUE(run.waitToSee(
          [&](const Picture& pic) {
            return findBall(pic, object.x + 250, 290, object.x + 450, 310, nullptr) && !stringLine(pic, object);
          },
          seconds(30)))
          << "the string did not move when a ball crossed it";
    }
    EXPECT_TRUE(logHasLine(*run.program, "OF_ERROR: ", "ofSoundPlayer: Could not load sound file data/" + name))
        << run.program->log();
  }
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0) << run.program->log();
  Sound sound;
  ASSERT_TRUE(run.sound(sound)) << "no sound was captured";
  EXPECT_EQ(sound.peak(), 0.0f) << "sound from a sample that could not be loaded";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedData,
                         ::testing::Combine(::testing::Values(std::string("verdana.ttf"), std::string("wall.wav"),
                                                              std::string("string.wav")),
                                            ::testing::Values(std::string("missing"), std::string("empty"),
                                                              std::string("corrupt"))),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param);
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// Started with standard error closed and a sample missing: the load's error
// line goes nowhere, and above all not into a file that the program opened
// later, such as the captured sound.
class ClosedStandardError : private DamagedCopy, public RealProgram {
 protected:
  ClosedStandardError()
      : DamagedCopy({"string.wav", "missing"}), RealProgram(folder.path(), Audio::Captured, Console::Closed) {}
};

TEST_F(ClosedStandardError, TheLogDoesNotWriteIntoTheSoundOutput) {
  // The sound output (the captured file) opened at start-up; the string's
  // sample, missing, gives the error line.
  const Point wall{605, 200}, string{400, 200};
  ASSERT_TRUE(run.choose("wall", wall));
  ASSERT_TRUE(run.choose("string", string));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return wallBar(pic, wall) && stringLine(pic, string); }));
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_EQ(waveHeaderProblem(run.soundPath), "");
  const std::string sound = readFile(run.soundPath);
  EXPECT_EQ(sound.find("Could not load"), std::string::npos) << "the log line is in the captured sound";
  EXPECT_EQ(sound.find("OF_"), std::string::npos) << "a log line is in the captured sound";
}
