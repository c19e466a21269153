// Ends that come from outside the real program: a termination signal (Ctrl-C,
// a logout, a service stop) ends it through the exit path, so the sound it
// was playing is closed properly, with the status a shell expects; losing
// its window or its X connection ends it with one clear line.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "RealProgram.h"

using namespace e2e;
using std::chrono::seconds;

namespace {

struct SignalCase {
  int signal;
  const char* name;
  int status;  // 128 + the signal's number
};

class TerminationSignal : public RealProgram, public ::testing::WithParamInterface<SignalCase> {};

// Two ways another client takes the window away.
struct LossCase {
  const char* name;
  void (*lose)(Display* other, Window window);
  const char* words;  // what the one line says
};

class LostWindow : public RealProgram, public ::testing::WithParamInterface<LossCase> {};

}  // namespace

TEST_P(TerminationSignal, EndsThePlayingProgramThroughTheExitPathWithItsStatus) {
  const SignalCase& c = GetParam();
  // The program inherits this process's dispositions, and keeps a signal
  // that it finds ignored at start ignored.
  struct sigaction inherited = {};
  ASSERT_EQ(sigaction(c.signal, nullptr, &inherited), 0);
  ASSERT_NE(inherited.sa_handler, SIG_IGN) << c.name << " is ignored in the test process, so in the program too";
  // A bang whose balls knock on a wall: the sound system is playing.
  const Point wall{605, 200}, body{300, 300};
  ASSERT_TRUE(run.choose("wall", wall));
  ASSERT_TRUE(run.choose("bang", body));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return wallBar(pic, wall) && handleAt(pic, body); }));
  const Picture before = run.last;
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return ringAround(pic, {590, 300}, before); }, seconds(40)))
      << "no ball hit the wall";
  ASSERT_TRUE(run.program->signal(c.signal)) << "the program had ended before the signal";
  EXPECT_EQ(run.exitStatus(), c.status);
  EXPECT_EQ(run.program->log().find("OF_"), std::string::npos) << run.program->log();
  // The exit path closed the audio device: the captured mix is a whole WAV
  // file, with the knock in it.
  EXPECT_EQ(waveHeaderProblem(run.soundPath), "");
  Sound sound;
  ASSERT_TRUE(run.sound(sound)) << "libsndfile cannot read the captured sound";
  EXPECT_GT(sound.samples.size(), 0u);
  EXPECT_GT(sound.peak(), 0.01f) << "the knock is not in the captured sound";
}

INSTANTIATE_TEST_SUITE_P(, TerminationSignal,
                         ::testing::Values(SignalCase{SIGINT, "SIGINT", 130}, SignalCase{SIGTERM, "SIGTERM", 143},
                                           SignalCase{SIGHUP, "SIGHUP", 129}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST_P(LostWindow, EndsWithOneClearLineAndStatusOne) {
  const LossCase& c = GetParam();
  Window window = 0;
  ASSERT_TRUE(waitUntil(seconds(10), [&] { return (window = run.display.findClosableWindow()) != 0; }))
      << "the program's window was not found";
  Display* other = XOpenDisplay(run.display.name().c_str());
  ASSERT_NE(other, nullptr);
  c.lose(other, window);
  XSync(other, False);
  XCloseDisplay(other);
  EXPECT_EQ(run.exitStatus(), 1);
  const std::string log = run.program->log();
  const auto said = run.program->logLines();
  ASSERT_EQ(said.size(), 1u) << log;
  EXPECT_EQ(said[0].rfind("OF_FATAL_ERROR: ", 0), 0u) << log;
  EXPECT_NE(said[0].find(c.words), std::string::npos) << log;
  EXPECT_NE(said[0].find("\"" + run.display.name() + "\""), std::string::npos) << "the line does not name the display";
  // It too ends through the exit path, which closes the audio device.
  EXPECT_EQ(waveHeaderProblem(run.soundPath), "");
}

INSTANTIATE_TEST_SUITE_P(
    , LostWindow,
    ::testing::Values(
        LossCase{"Destroyed", [](Display* other, Window window) { XDestroyWindow(other, window); },
                 "was destroyed by another client"},
        LossCase{"ClientKilled", [](Display* other, Window window) { XKillClient(other, window); },
                 "lost the connection to the X display"}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });
