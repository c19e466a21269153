// The real program when a resource runs short: the file that its sound goes
// to reaches the file-size limit; the address space is limited; the GL
// driver finds no memory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <thread>

#include "Knocking.h"
#include "RealProgram.h"

using namespace e2e;
using std::chrono::seconds;

namespace {

// Some 24 s of the captured mix (44.1 kHz, two 16-bit channels).
constexpr unsigned long long kSoundFileLimit = 4ull << 20;

long long fileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

class SoundFileSizeLimit : public RealProgram {
 protected:
  SoundFileSizeLimit()
      : RealProgram(sourceDir(), Launch{Audio::Captured, Console::Logged, {}, {{RLIMIT_FSIZE, kSoundFileLimit}}}) {}
};

// 1.5 GB of address space (ulimit -v 1500000), some three times what the
// program reserves. The sanitizer build reserves terabytes for its shadow
// memory and cannot start under any such limit: this case runs in the
// normal build only.
constexpr unsigned long long kAddressSpaceLimit = 1500000ull << 10;

class AddressSpaceLimit : public RealProgram {
 protected:
  AddressSpaceLimit()
      : RealProgram(sourceDir(), Launch{Audio::Captured, Console::Logged, {}, {{RLIMIT_AS, kAddressSpaceLimit}}}) {}
};

}  // namespace

// As on a full disk: the sound output stops at the limit, the program plays
// on and ends as usual, and the file is a whole WAV file up to the limit.
TEST_F(SoundFileSizeLimit, TheSoundStopsAtTheLimitTheProgramPlaysOnAndTheFileIsWhole) {
  // The program inherits this process's disposition: ignored here, the limit
  // would be no trial.
  struct sigaction inherited = {};
  ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &inherited), 0);
  ASSERT_NE(inherited.sa_handler, SIG_IGN) << "SIGXFSZ is ignored in the test process, so in the program too";
  playKnockingBang(run);
  if (HasFatalFailure()) return;
  ASSERT_LT(fileSize(run.soundPath), static_cast<long long>(kSoundFileLimit) - 65536)
      << "the sound file was nearly full before the first knock";
  ASSERT_TRUE(waitUntil(seconds(60), [&] {
    return fileSize(run.soundPath) >= static_cast<long long>(kSoundFileLimit) || !run.program->running();
  })) << "the sound file did not grow to the limit";
  std::this_thread::sleep_for(seconds(2));
  ASSERT_TRUE(run.program->running()) << "the program ended at the limit: status " << run.exitStatus()
                                       << ", killed by signal " << run.program->killedBy();
  // Its balls still fly from the bang to the wall.
  EXPECT_TRUE(seeBallsPass(run, 400, 290, 560, 310, 1)) << "no ball flew past the limit";
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_EQ(fileSize(run.soundPath), static_cast<long long>(kSoundFileLimit));
  expectTheKnockInAWholeWaveFile(run);
  // The program itself says nothing, as on a full disk; OpenAL Soft says
  // once that it could not write.
  EXPECT_EQ(run.program->log().find("OF_"), std::string::npos) << run.program->log();
  EXPECT_LE(run.program->logLines().size(), 1u) << run.program->log();
}

// Under an address-space limit well above what it uses, the program plays as
// usual: menus, a bang knocking on a wall, Escape, and not a word.
TEST_F(AddressSpaceLimit, PlaysAsUsual) {
  playKnockingBang(run);
  if (HasFatalFailure()) return;
  run.pressEscape();
  EXPECT_EQ(run.exitStatus(), 0) << "killed by signal " << run.program->killedBy();
  expectTheKnockInAWholeWaveFile(run);
  EXPECT_EQ(run.program->log(), "");
}

// The GL driver finds no memory at the first draw, and its allocation fails
// where nothing catches it (tests/e2e/preload/): one line, the audio device
// closed, status 1.
TEST(GlDriverOutOfMemory, EndsWithOneLineAndStatusOne) {
  Session run(sourceDir(), Launch{Audio::Captured, Console::Logged, preloading(glDriverOutOfMemoryLibrary()), {}});
  ASSERT_EQ(run.startError(), "");
  EXPECT_EQ(run.exitStatus(seconds(60)), 1);
  const auto said = run.program->logLines();
  ASSERT_EQ(said.size(), 1u) << run.program->log();
  EXPECT_EQ(said[0].rfind("OF_FATAL_ERROR: ", 0), 0u) << said[0];
  EXPECT_NE(said[0].find("out of memory"), std::string::npos) << said[0];
  EXPECT_EQ(waveHeaderProblem(run.soundPath), "");
}
