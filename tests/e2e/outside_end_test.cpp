// Ends that come from outside the real program: a termination signal (Ctrl-C,
// a logout, a service stop) ends it through the exit path, so the sound it
// was playing is closed properly, with the status a shell expects; losing
// its window or its X connection ends it with one clear line.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <thread>
#include <tuple>

#include "Knocking.h"
#include "RealProgram.h"
#include "WindowClose.h"

using namespace e2e;
using std::chrono::seconds;

namespace {

struct SignalCase {
  int signal;
  const char* name;
  int status;  // 128 + the signal's number
};

class TerminationSignal : public RealProgram, public ::testing::WithParamInterface<SignalCase> {};

// A signal, once or twice, while the X server does not answer.
struct HungCase {
  SignalCase signal;
  int times;
};
std::string hungName(const ::testing::TestParamInfo<HungCase>& info) {
  return std::string(info.param.signal.name) + (info.param.times == 2 ? "Twice" : "");
}
void PrintTo(const HungCase& c, std::ostream* out) { *out << c.signal.name << " x" << c.times; }

class SignalWhileTheDisplayHangs : public RealProgram, public ::testing::WithParamInterface<HungCase> {};

// Two ways another client takes the window away.
struct LossCase {
  const char* name;
  void (*lose)(Display* other, Window window);
  const char* words;  // what the one line says
};
const LossCase kLosses[] = {
    {"Destroyed", [](Display* other, Window window) { XDestroyWindow(other, window); },
     "was destroyed by another client"},
    {"ClientKilled", [](Display* other, Window window) { XKillClient(other, window); },
     "lost the connection to the X display"}};
void PrintTo(const LossCase& loss, std::ostream* out) { *out << loss.name; }

// Takes the window away through a connection of its own.
void loseWindow(const VirtualDisplay& display, const LossCase& loss, Window window) {
  Display* other = XOpenDisplay(display.name().c_str());
  ASSERT_NE(other, nullptr);
  loss.lose(other, window);
  XSync(other, False);
  XCloseDisplay(other);
}

// The program ended with status 1 and said why in one line, its own: no
// dump of Xlib's. While GLUT still makes the window, the loss may show as
// GLUT's failure to make it instead.
void expectOneLineAboutTheLoss(Session& run, const LossCase& loss, bool whileMakingTheWindow = false) {
  EXPECT_EQ(run.exitStatus(), 1);
  const std::string log = run.program->log();
  const auto said = run.program->logLines();
  ASSERT_EQ(said.size(), 1u) << log;
  EXPECT_EQ(said[0].rfind("OF_FATAL_ERROR: ", 0), 0u) << log;
  EXPECT_TRUE(said[0].find(loss.words) != std::string::npos ||
              (whileMakingTheWindow && said[0].find("could not set up the window") != std::string::npos))
      << log;
  EXPECT_NE(said[0].find("\"" + run.display.name() + "\""), std::string::npos) << "the line does not name the display";
}

class LostWindow : public RealProgram, public ::testing::WithParamInterface<LossCase> {};

// The moments right after the window appears, while the program is still
// setting up: as soon as the window exists, and as soon as it is mapped.
enum class Moment { Created, Mapped };
void PrintTo(Moment moment, std::ostream* out) { *out << (moment == Moment::Created ? "created" : "mapped"); }
using EarlyLoss = std::tuple<LossCase, Moment>;
class LostWindowAtStart : public ::testing::TestWithParam<EarlyLoss> {};
std::string earlyLossName(const ::testing::TestParamInfo<EarlyLoss>& info) {
  const bool created = std::get<Moment>(info.param) == Moment::Created;
  return std::string(std::get<LossCase>(info.param).name) + (created ? "OnceCreated" : "OnceMapped");
}

}  // namespace

TEST_P(TerminationSignal, EndsThePlayingProgramThroughTheExitPathWithItsStatus) {
  const SignalCase& c = GetParam();
  // The program inherits this process's dispositions, and keeps a signal
  // that it finds ignored at start ignored.
  struct sigaction inherited = {};
  ASSERT_EQ(sigaction(c.signal, nullptr, &inherited), 0);
  ASSERT_NE(inherited.sa_handler, SIG_IGN) << c.name << " is ignored in the test process, so in the program too";
  playKnockingBang(run);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(run.program->signal(c.signal)) << "the program had ended before the signal";
  EXPECT_EQ(run.exitStatus(), c.status);
  EXPECT_EQ(run.program->log().find("OF_"), std::string::npos) << run.program->log();
  // Through the exit path, which closes the audio device.
  expectTheKnockInAWholeWaveFile(run);
}

namespace {
// Each case goes by its name, in the test's name and wherever GoogleTest
// prints the case (CTest's list shows the printed case).
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }
}  // namespace

INSTANTIATE_TEST_SUITE_P(, TerminationSignal,
                         ::testing::Values(SignalCase{SIGINT, "SIGINT", 130}, SignalCase{SIGTERM, "SIGTERM", 143},
                                           SignalCase{SIGHUP, "SIGHUP", 129}),
                         caseName<SignalCase>);

// The X server stopped, as a hung display is: the program waits in Xlib
// and its loop cannot come round to the exit path. A signal still ends it
// within a few seconds, a second one at once, with the signal's status and
// the captured sound finished.
TEST_P(SignalWhileTheDisplayHangs, EndsWithItsStatusAndTheSoundFinished) {
  const HungCase& c = GetParam();
  playKnockingBang(run);
  if (HasFatalFailure()) return;
  run.display.stopServer();
  // Time for the program to come to wait on the server.
  std::this_thread::sleep_for(seconds(2));
  ASSERT_TRUE(run.program->signal(c.signal.signal)) << "the program had ended before the signal";
  // Without a way out it would wait until the server goes on, which it does
  // not do here.
  Seconds limit = seconds(20);
  if (c.times == 2) {
    // Signals of one kind merge while pending: the second is sent once the
    // first has been taken.
    ASSERT_TRUE(waitUntil(seconds(5), [&] { return !run.program->pending(c.signal.signal); }))
        << "the program did not take the first signal";
    ASSERT_TRUE(run.program->signal(c.signal.signal)) << "the program had ended before the second signal";
    // At once: well before the few seconds that the first one is given.
    limit = seconds(2);
  }
  EXPECT_EQ(run.exitStatus(limit), c.signal.status);
  run.display.continueServer();
  EXPECT_EQ(run.program->log().find("OF_"), std::string::npos) << run.program->log();
  expectTheKnockInAWholeWaveFile(run);
}

INSTANTIATE_TEST_SUITE_P(, SignalWhileTheDisplayHangs,
                         ::testing::Values(HungCase{{SIGTERM, "SIGTERM", 143}, 1},
                                           HungCase{{SIGTERM, "SIGTERM", 143}, 2},
                                           HungCase{{SIGINT, "SIGINT", 130}, 1}),
                         hungName);

namespace {
// No thread to be had for the signal watchdog (tests/e2e/preload/): the
// program says so once and plays on without it.
class NoWatchdogThread : public RealProgram {
 protected:
  NoWatchdogThread()
      : RealProgram(sourceDir(), Launch{Audio::Captured, Console::Logged, preloading(noWatchdogThreadLibrary()), {}}) {}

  void expectOneLineAboutTheWatchdog() {
    const auto said = run.program->logLines();
    ASSERT_EQ(said.size(), 1u) << run.program->log();
    EXPECT_EQ(said[0].rfind("OF_WARNING: ", 0), 0u) << said[0];
    EXPECT_NE(said[0].find("watchdog"), std::string::npos) << said[0];
  }
};
}  // namespace

// The loop still takes the signal: the exit path closes the audio device.
TEST_F(NoWatchdogThread, SaysSoOncePlaysAndASignalStillEndsItThroughTheExitPath) {
  playKnockingBang(run);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(run.program->signal(SIGTERM)) << "the program had ended before the signal";
  EXPECT_EQ(run.exitStatus(), 143);
  expectOneLineAboutTheWatchdog();
  expectTheKnockInAWholeWaveFile(run);
}

// What it lost: while the X server does not answer, the first signal waits
// for a loop that does not come round, and only a second one ends it.
TEST_F(NoWatchdogThread, WhileTheDisplayHangsOnlyASecondSignalEndsIt) {
  run.display.stopServer();
  std::this_thread::sleep_for(seconds(2));
  ASSERT_TRUE(run.program->signal(SIGTERM)) << "the program had ended before the signal";
  ASSERT_TRUE(waitUntil(seconds(5), [&] { return !run.program->pending(SIGTERM); }))
      << "the program did not take the first signal";
  // Longer than the watchdog would have waited for the loop.
  std::this_thread::sleep_for(seconds(5));
  ASSERT_TRUE(run.program->running()) << "the first signal ended the program while the display hung: status "
                                       << run.exitStatus();
  ASSERT_TRUE(run.program->signal(SIGTERM)) << "the program had ended before the second signal";
  EXPECT_EQ(run.exitStatus(seconds(3)), 143);
  run.display.continueServer();
  expectOneLineAboutTheWatchdog();
}

TEST_P(LostWindow, EndsWithOneClearLineAndStatusOne) {
  const LossCase& c = GetParam();
  Window window = 0;
  ASSERT_TRUE(waitUntil(seconds(10), [&] { return (window = run.display.findClosableWindow()) != 0; }))
      << "the program's window was not found";
  loseWindow(run.display, c, window);
  expectOneLineAboutTheLoss(run, c);
  // It too ends through the exit path, which closes the audio device.
  EXPECT_EQ(waveHeaderProblem(run.soundPath), "");
}

INSTANTIATE_TEST_SUITE_P(, LostWindow, ::testing::ValuesIn(kLosses), caseName<LossCase>);

// A race: each try loses the window the moment the test's own connection
// sees it, wherever the program's start-up then is.
TEST_P(LostWindowAtStart, EndsWithOneClearLineAndStatusOneEveryTime) {
  const auto& [loss, moment] = GetParam();
  constexpr int kTries = 6;
  for (int i = 0; i < kTries && !HasFailure(); i++) {
    SCOPED_TRACE("try " + std::to_string(i + 1));
    Session run;
    ASSERT_EQ(run.startError(), "");
    Display* watcher = XOpenDisplay(run.display.name().c_str());
    ASSERT_NE(watcher, nullptr);
    Window window = 0;
    const bool seen = waitUntil(
        seconds(30),
        [&] {
          if (moment == Moment::Mapped) return (window = findClosableWindow(watcher)) != 0;
          Window root, parent, *children = nullptr;
          unsigned int count = 0;
          if (XQueryTree(watcher, DefaultRootWindow(watcher), &root, &parent, &children, &count) && count > 0) {
            window = children[0];
          }
          if (children) XFree(children);
          return window != 0;
        },
        std::chrono::microseconds(200));
    XCloseDisplay(watcher);
    ASSERT_TRUE(seen) << "the program's window did not appear\n" << run.program->log();
    loseWindow(run.display, loss, window);
    expectOneLineAboutTheLoss(run, loss, moment == Moment::Created);
  }
}

INSTANTIATE_TEST_SUITE_P(, LostWindowAtStart,
                         ::testing::Combine(::testing::ValuesIn(kLosses),
                                            ::testing::Values(Moment::Created, Moment::Mapped)),
                         earlyLossName);
