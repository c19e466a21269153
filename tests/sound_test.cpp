// Sound players, the shared voices and our two samples. The test process plays
// on OpenAL Soft's loopback device (useTestSoundOutput, called by the test
// main): voices are read straight from their OpenAL sources and the mix is
// rendered on demand.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppHarness.h"
#include "Files.h"
#include "ScratchDir.h"
#include "SoundOutput.h"
#include "VoiceReadings.h"
#include "ofEvents.h"
#include "ofSoundPlayerInternal.h"

namespace {

constexpr int kRate = kTestSampleRate;
// The output limiter's look-ahead: what is played is heard 1 ms later.
constexpr int kLookAheadFrames = kRate / 1000;
const char* const kNoDeviceLine =
    "OF_WARNING: ofSoundPlayer: Could not open an audio device; sound is off\n";

std::vector<float> render(int frames) {
  std::vector<float> out(static_cast<size_t>(frames), 1.0f);
  EXPECT_EQ(ofSoundRender(out.data(), frames), frames);
  return out;
}

float peakOf(const std::vector<float>& s) {
  float p = 0.0f;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

double rmsOf(const std::vector<float>& s) {
  double sum = 0.0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

ALint offsetOf(unsigned source) {
  ALint v = -1;
  alGetSourcei(source, AL_SAMPLE_OFFSET, &v);
  return v;
}
ALint bufferOf(unsigned source) {
  ALint v = -1;
  alGetSourcei(source, AL_BUFFER, &v);
  return v;
}

// Whether the output the system plays on runs through OpenAL Soft's limiter.
bool outputIsLimited() {
  ALCint limited = -1;
  alcGetIntegerv(alcGetContextsDevice(alcGetCurrentContext()), ALC_OUTPUT_LIMITER_SOFT, 1, &limited);
  return limited == ALC_TRUE;
}

// Each test starts and ends with the sound system closed and the rendered
// output chosen, as the test process would run many programs in a row.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    if (ofSoundHasOutput()) {
      EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
    reset();
  }
  static void reset() {
    ofSoundShutdown();
    ofSoundSetRenderedOutput(kRate);
  }

  // A player of "data/<name>" as the walls and strings use them.
  static std::unique_ptr<ofSoundPlayer> player(const char* name, bool multiPlay, bool loop) {
    auto p = std::make_unique<ofSoundPlayer>();
    EXPECT_TRUE(p->loadSound(name, false)) << name;
    p->setMultiPlay(multiPlay);
    p->setLoop(loop);
    return p;
  }
  static std::unique_ptr<ofSoundPlayer> knocks() { return player("wall.wav", true, false); }
  static std::unique_ptr<ofSoundPlayer> loop() { return player("string.wav", false, true); }
};

TEST_F(Sound, StartsAtFirstLoadAndClosesAtShutdown) {
  EXPECT_FALSE(ofSoundIsStarted());
  ofSoundPlayer never;
  EXPECT_FALSE(ofSoundIsStarted()) << "a player alone starts nothing";
  testing::internal::CaptureStderr();
  ofSoundPlayer missing;
  EXPECT_FALSE(missing.loadSound("no-such-file.wav"));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ofSoundIsStarted()) << "the first load starts the system, even a failed one";
  EXPECT_TRUE(ofSoundHasOutput());
  ofSoundShutdown();
  EXPECT_FALSE(ofSoundIsStarted());
  EXPECT_FALSE(ofSoundHasOutput());
  EXPECT_EQ(ofSoundRender(std::vector<float>(16).data(), 16), 0);
}

TEST_F(Sound, MultiPlayKeepsEarlierVoicesSounding) {
  auto wall = knocks();
  wall->play();
  wall->play();
  wall->play();
  std::vector<unsigned> voices = ofSoundGetVoiceSources(*wall);
  ASSERT_EQ(voices.size(), 3u);
  render(kRate / 20);
  for (unsigned s : voices) EXPECT_EQ(stateOf(s), AL_PLAYING);
  EXPECT_EQ(ofSoundGetVoiceCount(*wall), 3);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 3);

  // Without multi-play the player's voice starts over instead.
  auto single = player("wall.wav", false, false);
  single->play();
  render(kRate / 20);
  single->play();
  ASSERT_EQ(ofSoundGetVoiceCount(*single), 1);
  EXPECT_LT(offsetOf(ofSoundGetVoiceSources(*single)[0]), 64) << "the new voice starts at the beginning";
  EXPECT_EQ(ofSoundGetVoicesInUse(), 4);
}

TEST_F(Sound, SettersReachOnlyTheNewestVoice) {
  auto wall = knocks();
  wall->setVolume(0.8f);
  wall->play();
  const unsigned first = ofSoundGetVoiceSources(*wall).at(0);
  // As a wall knocks: the volume is set while the earlier knock is newest.
  wall->setVolume(0.3f);
  EXPECT_FLOAT_EQ(gainOf(first), 0.3f);
  wall->play();
  ASSERT_EQ(ofSoundGetVoiceCount(*wall), 2);
  const unsigned second = ofSoundGetVoiceSources(*wall).at(1);

  wall->setVolume(0.5f);
  wall->setSpeed(2.0f);
  wall->setLoop(true);
  EXPECT_FLOAT_EQ(gainOf(second), 0.5f);
  EXPECT_FLOAT_EQ(pitchOf(second), 2.0f);
  EXPECT_TRUE(loopsOf(second));
  EXPECT_FLOAT_EQ(gainOf(first), 0.3f);
  EXPECT_FLOAT_EQ(pitchOf(first), 1.0f);
  EXPECT_FALSE(loopsOf(first));

  // Once the newest voice has ended, the setters only store.
  wall->setLoop(false);
  render(kRate / 2);
  EXPECT_EQ(ofSoundGetVoiceCount(*wall), 0);
  wall->setVolume(0.9f);
  wall->setSpeed(0.5f);
  EXPECT_FLOAT_EQ(gainOf(second), 0.5f);
  EXPECT_FLOAT_EQ(pitchOf(second), 2.0f);
  EXPECT_FLOAT_EQ(wall->getVolume(), 0.9f);
  EXPECT_FLOAT_EQ(wall->getSpeed(), 0.5f);
  wall->play();
  const unsigned third = ofSoundGetVoiceSources(*wall).at(0);
  EXPECT_FLOAT_EQ(gainOf(third), 0.9f);
  EXPECT_FLOAT_EQ(pitchOf(third), 0.5f);
}

TEST_F(Sound, LoopingPlayerReplacesItsVoiceEvenWithMultiPlay) {
  auto string = loop();
  string->setMultiPlay(true);
  string->play();
  render(kRate / 10);
  EXPECT_GT(offsetOf(ofSoundGetVoiceSources(*string).at(0)), 1000);
  string->play();
  ASSERT_EQ(ofSoundGetVoiceCount(*string), 1);
  EXPECT_EQ(ofSoundGetVoicesInUse(), 1);
  const unsigned voice = ofSoundGetVoiceSources(*string)[0];
  EXPECT_LT(offsetOf(voice), 64);
  EXPECT_TRUE(loopsOf(voice));

  render(kRate);
  EXPECT_EQ(stateOf(voice), AL_PLAYING) << "a loop never ends by itself";
  // Turning the loop off reaches the sounding voice: it ends with the sample.
  string->setLoop(false);
  EXPECT_FALSE(loopsOf(voice));
  render(kRate);
  EXPECT_FALSE(string->getIsPlaying());
}

TEST_F(Sound, DeletingAPlayerEndsItsVoicesAndNothingElse) {
  auto wall = knocks();
  auto string = loop();
  string->play();
  wall->play();
  wall->play();
  std::vector<unsigned> knocksSounding = ofSoundGetVoiceSources(*wall);
  ASSERT_EQ(knocksSounding.size(), 2u);
  wall.reset();
  for (unsigned s : knocksSounding) {
    EXPECT_NE(stateOf(s), AL_PLAYING);
    EXPECT_EQ(bufferOf(s), 0) << "the sample is detached so it can be freed";
  }
  EXPECT_TRUE(string->getIsPlaying());
  EXPECT_EQ(ofSoundGetVoicesInUse(), 1);

  // A player that loaded and never played: deleting it touches no voice.
  auto unused = knocks();
  unused.reset();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 1);
  EXPECT_TRUE(string->getIsPlaying());

  string.reset();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
  EXPECT_EQ(peakOf(render(kRate / 10)), 0.0f);
}

TEST_F(Sound, ThirtyThirdVoiceTakesTheOldestKnock) {
  auto early = knocks();
  auto a = knocks();
  auto b = knocks();
  early->play();
  const unsigned oldest = ofSoundGetVoiceSources(*early).at(0);
  for (int i = 0; i < 16; ++i) a->play();
  for (int i = 0; i < 15; ++i) b->play();
  ASSERT_EQ(ofSoundGetVoicesInUse(), 32);

  b->setVolume(0.6f);
  b->play();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 32);
  EXPECT_EQ(ofSoundGetVoiceCount(*early), 0);
  EXPECT_FALSE(early->getIsPlaying());
  EXPECT_EQ(ofSoundGetVoiceCount(*a), 16);
  EXPECT_EQ(ofSoundGetVoiceCount(*b), 16);
  EXPECT_EQ(ofSoundGetVoiceSources(*b).back(), oldest) << "the oldest knock's voice went to the new one";
  EXPECT_EQ(stateOf(oldest), AL_PLAYING);

  // The voice is no longer the earlier player's: its setters leave it alone.
  early->setVolume(0.1f);
  early->setSpeed(3.0f);
  EXPECT_FLOAT_EQ(gainOf(oldest), 0.6f);
  EXPECT_FLOAT_EQ(pitchOf(oldest), 1.0f);
  // And deleting it leaves it sounding.
  early.reset();
  EXPECT_EQ(stateOf(oldest), AL_PLAYING);
}

TEST_F(Sound, LoopsNeverGiveWay) {
  std::vector<std::unique_ptr<ofSoundPlayer>> strings;
  for (int i = 0; i < 2; ++i) {
    strings.push_back(loop());
    strings.back()->play();
  }
  auto wall = knocks();
  for (int i = 0; i < 30; ++i) wall->play();
  const unsigned firstKnock = ofSoundGetVoiceSources(*wall).at(0);
  wall->play();
  EXPECT_EQ(ofSoundGetVoiceCount(*wall), 30);
  EXPECT_EQ(ofSoundGetVoiceSources(*wall).back(), firstKnock);
  for (auto& s : strings) EXPECT_TRUE(s->getIsPlaying());

  // With every voice looping, a further play finds no voice and plays nothing.
  wall.reset();
  for (int i = 0; i < 30; ++i) {
    strings.push_back(loop());
    strings.back()->play();
  }
  ASSERT_EQ(ofSoundGetVoicesInUse(), 32);
  auto late = knocks();
  late->play();
  EXPECT_FALSE(late->getIsPlaying());
  EXPECT_EQ(ofSoundGetVoiceCount(*late), 0);
  auto lateLoop = loop();
  lateLoop->play();
  EXPECT_FALSE(lateLoop->getIsPlaying());
  for (auto& s : strings) EXPECT_TRUE(s->getIsPlaying());
}

TEST_F(Sound, SpeedZeroHoldsTheVoiceWhereItIs) {
  for (float still : {0.0f, -1.0f, NAN}) {
    SCOPED_TRACE(still);
    auto wall = knocks();
    wall->play();
    render(kRate / 20);
    const unsigned voice = ofSoundGetVoiceSources(*wall).at(0);
    const ALint heldAt = offsetOf(voice);
    wall->setSpeed(still);
    EXPECT_EQ(stateOf(voice), AL_PAUSED);
    render(kLookAheadFrames);  // what was played before the hold
    std::vector<float> held = render(kRate);  // longer than the whole knock
    EXPECT_EQ(peakOf(held), 0.0f);
    EXPECT_TRUE(wall->getIsPlaying()) << "a held voice keeps its voice";
    EXPECT_EQ(ofSoundGetVoicesInUse(), 1);
    EXPECT_EQ(offsetOf(voice), heldAt);
    wall->setSpeed(1.0f);
    EXPECT_EQ(stateOf(voice), AL_PLAYING);
    EXPECT_GE(offsetOf(voice), heldAt);
    EXPECT_GT(rmsOf(render(kRate / 20)), 0.01) << "it resumes where it stood";
    render(kRate / 2);
    EXPECT_FALSE(wall->getIsPlaying());
  }

  // A play at speed 0 waits at the start.
  auto string = loop();
  string->setSpeed(0.0f);
  string->play();
  EXPECT_TRUE(string->getIsPlaying());
  EXPECT_EQ(peakOf(render(kRate / 10)), 0.0f);
  string->setSpeed(1.0f);
  const unsigned voice = ofSoundGetVoiceSources(*string).at(0);
  EXPECT_EQ(stateOf(voice), AL_PLAYING);
  EXPECT_GT(peakOf(render(kRate / 10)), 0.1f);
}

TEST_F(Sound, VolumeIsAppliedClampedToZeroToOne) {
  auto wall = knocks();
  wall->play();
  const float full = peakOf(render(kRate / 2));
  ASSERT_GT(full, 0.1f);
  struct Case {
    float volume, gain, peakFactor;
  };
  for (Case c : {Case{3.0f, 1.0f, 1.0f}, Case{1.5f, 1.0f, 1.0f}, Case{0.5f, 0.5f, 0.5f},
                 Case{-1.0f, 0.0f, 0.0f}, Case{NAN, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.volume);
    wall->setVolume(c.volume);
    wall->play();
    EXPECT_FLOAT_EQ(gainOf(ofSoundGetVoiceSources(*wall).at(0)), c.gain);
    EXPECT_NEAR(peakOf(render(kRate / 2)), full * c.peakFactor, 1e-4f);
    if (!std::isnan(c.volume)) {
      EXPECT_EQ(wall->getVolume(), c.volume) << "the value given is kept";
    }
  }
}

TEST_F(Sound, RenderedKnockHasEnergyAndSilenceAtRest) {
  auto wall = knocks();
  EXPECT_EQ(peakOf(render(kRate / 10)), 0.0f) << "loaded, not played: silence";
  wall->play();
  std::vector<float> knock = render(kRate / 10);
  EXPECT_GT(rmsOf(knock), 0.02);
  EXPECT_GT(peakOf(knock), 0.3f);
  render(kRate * 3 / 10);  // past the knock's end (under half a second)
  EXPECT_FALSE(wall->getIsPlaying());
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
  EXPECT_EQ(peakOf(render(kRate / 10)), 0.0f);
}

TEST_F(Sound, DeletingPlayersAfterShutdownDoesNothing) {
  auto wall = knocks();
  auto string = loop();
  auto unused = knocks();
  auto failed = std::make_unique<ofSoundPlayer>();
  testing::internal::CaptureStderr();
  failed->loadSound("no-such-file.wav");
  testing::internal::GetCapturedStderr();
  wall->play();
  string->play();

  ofSoundShutdown();
  testing::internal::CaptureStderr();
  // Players from the closed system: their calls and their deletion do nothing.
  wall->setVolume(0.2f);
  wall->play();
  EXPECT_FALSE(wall->getIsPlaying());
  string.reset();
  unused.reset();
  failed.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(ofSoundIsStarted()) << "nothing started the system again";

  // A later load starts it again with all its voices; the old player stays
  // out, and deleting it frees nothing of the new run (whose sample may have
  // the same OpenAL name as the old one had).
  auto fresh = knocks();
  EXPECT_TRUE(ofSoundHasOutput());
  wall->play();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
  wall.reset();
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  for (int i = 0; i < 32; ++i) fresh->play();
  EXPECT_EQ(ofSoundGetVoiceCount(*fresh), 32);
  EXPECT_GT(peakOf(render(kRate / 10)), 0.1f);
  ofSoundShutdown();
  ofSoundShutdown();
  fresh.reset();
}

TEST_F(Sound, PlayersOfOneFileShareOneSampleUntilTheLastLetsGo) {
  std::vector<std::unique_ptr<ofSoundPlayer>> walls;
  for (int i = 0; i < 40; ++i) walls.push_back(knocks());
  EXPECT_EQ(ofSoundGetSampleCount(), 1) << "forty walls, one knock";
  auto string = loop();
  EXPECT_EQ(ofSoundGetSampleCount(), 2);
  walls.front()->play();
  walls.back()->play();
  string->play();
  const ALint knock = bufferOf(ofSoundGetVoiceSources(*walls.front()).at(0));
  EXPECT_EQ(bufferOf(ofSoundGetVoiceSources(*walls.back()).at(0)), knock);
  EXPECT_NE(bufferOf(ofSoundGetVoiceSources(*string).at(0)), knock);

  // Letting go: the sample stays while any player holds it, and goes with the
  // last one.
  walls.front().reset();
  walls.front() = knocks();  // a load again: the same copy, not a new one
  EXPECT_EQ(ofSoundGetSampleCount(), 2);
  walls.resize(1);
  EXPECT_EQ(ofSoundGetSampleCount(), 2);
  EXPECT_TRUE(alIsBuffer(static_cast<ALuint>(knock)));
  walls.front()->play();
  EXPECT_EQ(bufferOf(ofSoundGetVoiceSources(*walls.front()).at(0)), knock);
  EXPECT_GT(peakOf(render(kRate / 10)), 0.3f);
  walls.front()->unloadSound();
  EXPECT_EQ(ofSoundGetSampleCount(), 1);
  EXPECT_FALSE(alIsBuffer(static_cast<ALuint>(knock))) << "the last player freed the knock";
  EXPECT_TRUE(string->getIsPlaying());
  string.reset();
  EXPECT_EQ(ofSoundGetSampleCount(), 0);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(Sound, SamplesBelongToTheRunThatLoadedThem) {
  auto a = knocks();
  auto b = knocks();
  a->play();
  ofSoundShutdown();
  EXPECT_EQ(ofSoundGetSampleCount(), 0) << "shutdown frees every sample";

  // The next run decodes its own copy; the players from before take no part
  // in it, and their deletion does not let go of it.
  auto fresh = knocks();
  EXPECT_EQ(ofSoundGetSampleCount(), 1);
  a->play();
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
  a.reset();
  b.reset();
  EXPECT_EQ(ofSoundGetSampleCount(), 1);
  auto another = knocks();
  EXPECT_EQ(ofSoundGetSampleCount(), 1);
  fresh->play();
  another->play();
  EXPECT_EQ(bufferOf(ofSoundGetVoiceSources(*fresh).at(0)), bufferOf(ofSoundGetVoiceSources(*another).at(0)));
  EXPECT_GT(peakOf(render(kRate / 10)), 0.3f);
}

TEST_F(Sound, NoDeviceStillSharesOneSample) {
  ofSoundSetOutputDevice("no such device");
  testing::internal::CaptureStderr();
  std::vector<std::unique_ptr<ofSoundPlayer>> walls;
  for (int i = 0; i < 3; ++i) walls.push_back(knocks());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ofSoundGetSampleCount(), 1);
  walls.clear();
  EXPECT_EQ(ofSoundGetSampleCount(), 0);
}

// Both outputs ask OpenAL Soft for its limiter.
TEST_F(Sound, EveryOutputRunsThroughTheLimiter) {
  for (bool rendered : {true, false}) {
    SCOPED_TRACE(rendered ? "rendered" : "device");
    if (rendered) {
      ofSoundSetRenderedOutput(kRate);
    } else {
      ofSoundSetOutputDevice("");
    }
    auto wall = knocks();
    ASSERT_TRUE(ofSoundHasOutput());
    EXPECT_TRUE(outputIsLimited());
    wall.reset();
    ofSoundShutdown();
  }
}

TEST_F(Sound, ThirtyTwoKnocksAtFullVolumeNeverClip) {
  std::vector<std::unique_ptr<ofSoundPlayer>> walls;
  for (int i = 0; i < 32; ++i) {
    walls.push_back(knocks());
    walls.back()->setVolume(1.0f);
    walls.back()->play();
  }
  ASSERT_EQ(ofSoundGetVoicesInUse(), 32);
  const std::vector<float> mix = render(kRate / 2);
  EXPECT_LE(peakOf(mix), 1.0f);
  EXPECT_GT(peakOf(mix), 0.9f) << "held at full scale, not muted";
}

// One knock stays below full scale, so the limiter leaves it alone: the output
// is the file's own 16-bit values, bit for bit, 1 ms late.
TEST_F(Sound, OneKnockIsTheSampleItselfOneMillisecondLate) {
  SF_INFO info{};
  SNDFILE* f = sf_open("data/wall.wav", SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(info.channels, 1);
  ASSERT_EQ(info.samplerate, kRate);
  std::vector<short> file(static_cast<size_t>(info.frames));
  ASSERT_EQ(sf_readf_short(f, file.data(), info.frames), info.frames);
  sf_close(f);

  auto wall = knocks();
  wall->play();
  const std::vector<float> heard = render(static_cast<int>(file.size()) + 2 * kLookAheadFrames);
  for (int i = 0; i < kLookAheadFrames; ++i) ASSERT_EQ(heard[i], 0.0f) << i;
  float worst = 0.0f;
  for (size_t i = 0; i < file.size(); ++i) {
    worst = std::max(worst, std::fabs(heard[i + kLookAheadFrames] - file[i] / 32768.0f));
  }
  EXPECT_LE(worst, 1e-7f);
  for (size_t i = file.size() + kLookAheadFrames; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0.0f) << i;
}

struct ExitWatcher {
  bool called = false;
  bool soundWasClosed = false;
  void onExit(ofEventArgs&) {
    called = true;
    soundWasClosed = !ofSoundIsStarted();
  }
};

TEST_F(Sound, ExitHookClosesTheSystemBeforeTheApplicationGoes) {
  ExitWatcher watcher;
  ofAddListener(ofEvents.exit, &watcher, &ExitWatcher::onExit);
  auto knock = std::make_unique<ofSoundPlayer>();
  {
    HeadlessApp run;
    ASSERT_TRUE(knock->loadSound("wall.wav"));
    knock->play();
    EXPECT_TRUE(ofSoundIsStarted());
  }
  ofRemoveListener(ofEvents.exit, &watcher, &ExitWatcher::onExit);
  EXPECT_TRUE(watcher.called);
  EXPECT_TRUE(watcher.soundWasClosed) << "closed before the exit event, and so before the app is deleted";
  EXPECT_FALSE(knock->getIsPlaying());
  testing::internal::CaptureStderr();
  knock.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Sound, NoDeviceRunsSilentAndWarnsOnce) {
  ofSoundSetOutputDevice("no such device");
  testing::internal::CaptureStderr();
  auto wall = std::make_unique<ofSoundPlayer>();
  EXPECT_TRUE(wall->loadSound("wall.wav"));
  wall->setMultiPlay(true);
  wall->play();
  wall->setVolume(0.5f);
  auto string = std::make_unique<ofSoundPlayer>();
  EXPECT_TRUE(string->loadSound("string.wav"));
  string->setLoop(true);
  string->play();
  ofSoundPlayer missing;
  EXPECT_FALSE(missing.loadSound("no-such-file.wav"));
  wall.reset();
  string.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string(kNoDeviceLine) +
                "OF_ERROR: ofSoundPlayer: Could not load sound file data/no-such-file.wav: not found\n");
  EXPECT_TRUE(ofSoundIsStarted());
  EXPECT_FALSE(ofSoundHasOutput());
  EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
}

TEST_F(Sound, PlaysOnARealDeviceToo) {
  // The default device, which in the test process is the null backend's.
  ofSoundSetOutputDevice("");
  testing::internal::CaptureStderr();
  auto string = loop();
  string->play();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ofSoundHasOutput());
  EXPECT_TRUE(string->getIsPlaying());
  EXPECT_EQ(stateOf(ofSoundGetVoiceSources(*string).at(0)), AL_PLAYING);
  EXPECT_EQ(ofSoundRender(std::vector<float>(16).data(), 16), 0) << "a device is not rendered on demand";
  string.reset();
  ofSoundShutdown();
  EXPECT_FALSE(ofSoundIsStarted());
}

// Tests that need files of their own run in a scratch folder with its own
// data/ folder.
class SoundFiles : public Sound {
 protected:
  void SetUp() override {
    Sound::SetUp();
    scratch = std::make_unique<ScratchDir>();
  }
  void TearDown() override {
    Sound::TearDown();
    scratch.reset();
  }
  void writeBytes(const std::string& name, const std::string& bytes) const { scratch->write(name, bytes); }
  // A sine of `frames` frames at `amplitude` in every channel.
  static void writeSound(const std::string& name, int format, int channels, int rate, int frames,
                         float amplitude = 0.5f) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(("data/" + name).c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c)
        samples.push_back(amplitude * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / rate)));
    EXPECT_EQ(sf_writef_float(f, samples.data(), frames), frames);
    sf_close(f);
  }
  std::unique_ptr<ScratchDir> scratch;
};

// Loads on another thread and waits for it a bounded time, so that a load
// that blocks (opening a pipe that no one writes) fails the test instead of
// hanging it. A blocked open is then given a writer that closes at once.
bool loadWithin(ofSoundPlayer& p, const std::string& name) {
  std::packaged_task<bool()> load([&p, &name] { return p.loadSound(name, false); });
  std::future<bool> loaded = load.get_future();
  std::thread loader(std::move(load));
  if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "loading data/" << name << " blocked";
    int fd = ::open(("data/" + name).c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  loader.join();
  return loaded.get();
}

// libsndfile's own words for why it cannot read data/<name>.
std::string libsndfileSays(const std::string& name) {
  SF_INFO info{};
  SNDFILE* f = sf_open(("data/" + name).c_str(), SFM_READ, &info);
  if (!f) return sf_strerror(nullptr);
  sf_close(f);
  return "(libsndfile reads it)";
}

// data/<name>: `header`, then `dataBytes` of data that is a hole in the
// file, so that a long sample takes no room on disk.
void writeSparse(const std::string& name, const std::string& header, off_t dataBytes) {
  const std::string path = "data/" + name;
  ASSERT_TRUE(writeFile(path, header));
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(header.size()) + dataBytes), 0);
}

// Appends `v` as `bytes` bytes, least significant first or last.
void putWord(std::string& to, uint32_t v, int bytes, bool bigEndian = false) {
  for (int i = 0; i < bytes; ++i) to += static_cast<char>(v >> (8 * (bigEndian ? bytes - 1 - i : i)));
}

// A WAV file of 8-bit mono whose header and size say `frames` frames.
void writeSparseWav(const std::string& name, uint32_t frames) {
  std::string h;
  auto word = [&h](uint32_t v, int bytes) { putWord(h, v, bytes); };
  h += "RIFF";
  word(36 + frames, 4);
  h += "WAVEfmt ";
  word(16, 4);
  word(1, 2);  // PCM
  word(1, 2);  // mono
  word(kRate, 4);
  word(kRate, 4);  // bytes a second
  word(1, 2);      // bytes a frame
  word(8, 2);      // bits
  h += "data";
  word(frames, 4);
  writeSparse(name, h, frames);
}

// The 24-byte header of an AU file of 16-bit PCM whose data, `bytes` long,
// follows it.
std::string auHeader(int channels, uint32_t bytes) {
  std::string h = ".snd";
  for (uint32_t v : {24u, bytes, 3u, static_cast<uint32_t>(kRate), static_cast<uint32_t>(channels)})
    putWord(h, v, 4, true);  // data offset, size, encoding (16-bit PCM), rate, channels
  return h;
}

// An AU file of 16-bit PCM whose header and size say `frames` frames of
// `channels` channels.
void writeSparseAu(const std::string& name, int channels, uint32_t frames) {
  const uint32_t bytes = frames * static_cast<uint32_t>(channels) * 2;
  writeSparse(name, auHeader(channels, bytes), bytes);
}

// A load decodes at most 2^24 values (frames times channels), or 2^21 of a
// compressed encoding, so that none takes long.
constexpr int kMaxValues = 1 << 24;
constexpr int kMaxCompressedValues = 1 << 21;
const std::string kTooManyValues = "too long (over 16777216 values across its channels)";
const std::string kTooManyCompressedValues =
    "too long for a compressed file (over 2097152 values across its channels)";

TEST_F(SoundFiles, FailedLoadLogsItsLineAndStaysSilent) {
  // The start of a real WAV file, cut off in its header.
  const std::string header = readFile(scratch->original() + "/data/wall.wav").substr(0, 30);
  writeBytes("empty.wav", "");
  writeBytes("text.wav", std::string(2000, 'x') + "not a sound\n");
  writeBytes("cut.wav", header);
  std::string noise;
  for (unsigned i = 0, x = 1; i < 4096; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  writeBytes("noise.wav", noise);
  scratch->copyFrom("docs/screenshot.png", "picture.wav");
  writeSound("silent-frames.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, 0);
  writeSound("many-channels.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 257, kRate, 10);
  writeSparseWav("too-long.wav", (1u << 25) + 2);
  // A 24-byte header saying 16-bit, 256 channels and unknown length; on 2^25
  // frames it is 8.6 G values to decode.
  const std::string endless =
      readFile(scratch->original() + "/tests/fixtures/sound/unknown-length-256-channels.au");
  ASSERT_EQ(endless.size(), 24u) << "the crafted header is missing";
  writeBytes("endless-header.au", endless);
  writeSparse("endless.au", endless, off_t(256 * 2) << 25);
  // One frame more than the largest samples that load (TheLargestSamplesLoad);
  // for mono that is one value more.
  writeSparseAu("mono-over.au", 1, kMaxValues + 1);
  writeSparseAu("256-channels-over.au", 256, kMaxValues / 256 + 1);
  writeSound("compressed-over.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, kRate, kMaxCompressedValues + 1);
  // AU headers whose data offset and size add up to 2^31 bytes or more, of
  // which libsndfile finds no frames: over 64 bytes, over none, and on a
  // hole that holds every byte claimed.
  writeSparse("size-past-end.au", auHeader(1, 0xFFFFFFF0u), 64);
  writeSparse("size-past-end-empty.au", auHeader(1, 0x7FFFFFE8u), 0);
  writeSparse("size-4-GB.au", auHeader(1, 0xFFFFFFF0u), 0xFFFFFFF0);
  // A FLAC file of 8 channels whose header leaves its length unknown (a
  // total of 0 samples), which libsndfile counts as 2^63 - 1 frames: more
  // values than a 64-bit count holds.
  writeSound("unknown-length.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8, kRate, 1000);
  {
    std::string flac = readFile("data/unknown-length.flac");
    ASSERT_EQ(flac.substr(0, 4), "fLaC");
    flac[8 + 13] = static_cast<char>(flac[8 + 13] & 0xF0);  // the stream info's total, 36 bits from here
    for (int i = 14; i < 18; i++) flac[8 + i] = 0;
    writeBytes("unknown-length.flac", flac);
  }
  ASSERT_EQ(mkdir("data/folder.wav", 0755), 0);
  ASSERT_EQ(mkfifo("data/pipe.wav", 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", "data/device.wav"), 0);
  {
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "data/socket.wav");
    EXPECT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(sock);
  }
  auto unreadable = [](const char* name) {
    return "not a sound file libsndfile can read (" + libsndfileSays(name) + ")";
  };
  struct Case {
    const char* name;
    std::string reason;
  };
  const Case cases[] = {
      {"missing.wav", "not found"},
      {"empty.wav/inside.wav", "not found"},
      {"empty.wav", unreadable("empty.wav")},
      {"text.wav", unreadable("text.wav")},
      {"cut.wav", unreadable("cut.wav")},
      {"noise.wav", unreadable("noise.wav")},
      {"picture.wav", unreadable("picture.wav")},
      {"silent-frames.wav", "no frames"},
      {"many-channels.wav", "unsupported channel count (257)"},
      {"too-long.wav", kTooManyValues},
      {"endless-header.au", "no frames"},
      {"endless.au", kTooManyValues},
      {"mono-over.au", kTooManyValues},
      {"256-channels-over.au", kTooManyValues},
      {"compressed-over.flac", kTooManyCompressedValues},
      {"unknown-length.flac", kTooManyCompressedValues},
      {"size-past-end.au", "the header claims 4294967280 bytes of data, the file holds 64"},
      {"size-past-end-empty.au", "the header claims 2147483624 bytes of data, the file holds 0"},
      {"size-4-GB.au", kTooManyValues},
      {"folder.wav", "not a regular file"},
      {"", "not a regular file"},  // data/ itself
      {"pipe.wav", "not a regular file"},
      {"device.wav", "not a regular file"},
      {"socket.wav", "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ofSoundPlayer p;
    p.setVolume(0.4f);
    p.setSpeed(1.5f);
    p.setLoop(true);
    p.setMultiPlay(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadWithin(p, c.name));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("OF_ERROR: ofSoundPlayer: Could not load sound file data/") + c.name + ": " +
                  c.reason + "\n");
    EXPECT_FALSE(p.isLoaded());
    EXPECT_FALSE(p.getMultiPlay()) << "a load turns multi-play off";
    EXPECT_FLOAT_EQ(p.getVolume(), 0.4f);
    EXPECT_FLOAT_EQ(p.getSpeed(), 1.5f);
    EXPECT_TRUE(p.getLoop());
    p.play();
    p.setVolume(0.7f);
    p.setSpeed(0.0f);
    EXPECT_FLOAT_EQ(p.getVolume(), 0.7f);
    EXPECT_FLOAT_EQ(p.getSpeed(), 0.0f);
    EXPECT_FALSE(p.getIsPlaying());
    EXPECT_EQ(ofSoundGetVoicesInUse(), 0);
    EXPECT_EQ(ofSoundGetSampleCount(), 0) << "a failed load holds no sample";
    EXPECT_EQ(peakOf(render(kRate / 20)), 0.0f);
  }
}

// The largest samples a load decodes, plain and compressed: one frame more
// is refused (FailedLoadLogsItsLineAndStaysSilent).
TEST_F(SoundFiles, TheLargestSamplesLoad) {
  writeSparseAu("mono.au", 1, kMaxValues);
  writeSparseAu("256-channels.au", 256, kMaxValues / 256);
  writeSound("compressed.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, kRate, kMaxCompressedValues);
  for (const char* name : {"mono.au", "256-channels.au", "compressed.flac"}) {
    SCOPED_TRACE(name);
    ofSoundPlayer p;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadWithin(p, name));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ofSoundGetSampleCount(), 1);
    p.play();
    EXPECT_TRUE(p.getIsPlaying());
  }
  EXPECT_EQ(ofSoundGetSampleCount(), 0);
}

TEST_F(SoundFiles, OtherFormatsPlayAtTheirOwnRateTimesTheSpeed) {
  struct Case {
    const char* name;
    int format, channels, rate, frames;
    float speed;
    int heardFrames;  // at the 44.1 kHz output
  };
  const Case cases[] = {
      {"float-stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 22050, 2205, 1.0f, 4410},
      {"unsigned-8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 44100, 4410, 1.0f, 4410},
      {"three-channels.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 3, 48000, 4800, 1.0f, 4410},
      {"sound.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100, 4410, 2.0f, 2205},
      {"sound.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 11025, 1103, 0.5f, 8820},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSound(c.name, c.format, c.channels, c.rate, c.frames);
    ofSoundPlayer p;
    ASSERT_TRUE(p.loadSound(c.name));
    p.setSpeed(c.speed);
    p.play();
    std::vector<float> heard = render(c.heardFrames * 95 / 100);
    EXPECT_TRUE(p.getIsPlaying());
    EXPECT_GT(rmsOf(heard), 0.1);
    render(c.heardFrames / 10);
    EXPECT_FALSE(p.getIsPlaying());
  }
}

TEST_F(SoundFiles, LoadingAgainReplacesTheSample) {
  writeSound("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, kRate);
  writeSound("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, kRate / 10);
  ofSoundPlayer p;
  ASSERT_TRUE(p.loadSound("long.wav"));
  p.setVolume(0.5f);
  p.play();
  ASSERT_TRUE(p.getIsPlaying());
  ASSERT_TRUE(p.loadSound("short.wav"));
  EXPECT_FALSE(p.getIsPlaying()) << "the old sample's voice ended with it";
  EXPECT_FLOAT_EQ(p.getVolume(), 0.5f);
  p.play();
  render(kRate / 10 + 500);
  EXPECT_FALSE(p.getIsPlaying()) << "the new sample is the short one";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.loadSound("gone.wav"));
  testing::internal::GetCapturedStderr();
  p.play();
  EXPECT_FALSE(p.getIsPlaying()) << "a failed load leaves no sample behind";
}

// A file that changed on disk is read afresh at the next load, whichever part
// of what identifies it changed; players of the old copy keep it.
TEST_F(SoundFiles, AChangedFileIsReadAfresh) {
  const int frames = kRate / 10;
  auto write = [frames](const char* name, float amplitude, int length) {
    writeSound(name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, length, amplitude);
  };
  auto modified = [](const char* path) {
    struct stat st {};
    stat(path, &st);
    return st.st_mtim;
  };
  auto setModified = [](const char* path, timespec when) {
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path, times, 0), 0);
  };
  struct Change {
    const char* what;
    bool fresh;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nothing", false, [] {}},
      {"size", true, [&] { write("tone.wav", 0.25f, frames + 100); }},
      {"modification time, by a nanosecond", true,
       [&] {
         timespec before = modified("data/tone.wav");
         write("tone.wav", 0.25f, frames);  // the same size, in place
         before.tv_nsec = (before.tv_nsec + 1) % 1000000000;
         setModified("data/tone.wav", before);
       }},
      {"inode", true,
       [&] {
         const timespec before = modified("data/tone.wav");
         write("other.wav", 0.25f, frames);
         setModified("data/other.wav", before);
         ASSERT_EQ(rename("data/other.wav", "data/tone.wav"), 0);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    write("tone.wav", 0.5f, frames);
    auto old = player("tone.wav", false, false);
    c.apply();
    auto now = player("tone.wav", false, false);
    EXPECT_EQ(ofSoundGetSampleCount(), c.fresh ? 2 : 1);
    const float expected = c.fresh ? 0.25f : 0.5f;
    now->play();
    EXPECT_NEAR(peakOf(render(kRate / 5)), expected, 0.01f);
    old->play();
    EXPECT_NEAR(peakOf(render(kRate / 5)), 0.5f, 0.01f) << "the old copy plays on";
    old.reset();
    EXPECT_EQ(ofSoundGetSampleCount(), 1);
    now.reset();
    EXPECT_EQ(ofSoundGetSampleCount(), 0);
  }
}

// Our samples, read as the files they are.
struct Samples {
  SF_INFO info{};
  std::vector<float> data;
  explicit Samples(const std::string& path) {
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return;
    data.resize(static_cast<size_t>(info.frames * info.channels));
    data.resize(static_cast<size_t>(sf_readf_float(f, data.data(), info.frames) * info.channels));
    sf_close(f);
  }
};

void expectSmallMonoWav(const Samples& s) {
  EXPECT_EQ(s.info.channels, 1);
  EXPECT_EQ(s.info.samplerate, kRate);
  EXPECT_EQ(s.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

TEST(SoundSamples, WallIsAShortKnockStartingFromSilence) {
  Samples wall("data/wall.wav");
  ASSERT_FALSE(wall.data.empty());
  expectSmallMonoWav(wall);
  EXPECT_LT(wall.data.size(), static_cast<size_t>(kRate / 2));
  EXPECT_GT(wall.data.size(), static_cast<size_t>(kRate / 20));
  const float peak = peakOf(wall.data);
  EXPECT_GT(peak, 0.5f);
  // No click: it starts at zero and rises gradually (a click would jump to a
  // good part of the peak at once), and it ends at zero.
  EXPECT_EQ(wall.data.front(), 0.0f);
  EXPECT_EQ(wall.data.back(), 0.0f);
  EXPECT_LT(std::fabs(wall.data[1]), peak / 100);
  std::vector<float> start(wall.data.begin(), wall.data.begin() + kRate / 4000);
  EXPECT_LT(peakOf(start), peak / 8);
  // Dry: the last tenth of it is nearly silent.
  std::vector<float> tail(wall.data.end() - wall.data.size() / 10, wall.data.end());
  EXPECT_LT(peakOf(tail), peak / 50);
}

// Largest change of slope where the loop runs from its end into its start,
// relative to the largest change of slope inside it.
double seamKink(const std::vector<float>& s) {
  auto slopeChange = [&s](size_t i) {
    const size_t n = s.size();
    return std::fabs(s[(i + 1) % n] - 2.0 * s[i % n] + s[(i + n - 1) % n]);
  };
  double inside = 0.0;
  for (size_t i = 1; i + 1 < s.size(); ++i) inside = std::max(inside, slopeChange(i));
  return std::max(slopeChange(0), slopeChange(s.size() - 1)) / inside;
}

TEST(SoundSamples, StringLoopsWithoutAClickAtAMusicalPitch) {
  Samples string("data/string.wav");
  ASSERT_GT(string.data.size(), 1000u);
  expectSmallMonoWav(string);
  EXPECT_GT(peakOf(string.data), 0.5f);
  EXPECT_LE(seamKink(string.data), 1.0);
  // The check catches a loop that is not a whole number of periods.
  for (size_t cut : {20u, 50u, 100u, 150u}) {
    std::vector<float> broken(string.data.begin(), string.data.end() - cut);
    EXPECT_GT(seamKink(broken), 2.0) << cut;
  }

  // Its strongest frequency (Goertzel, in 1 Hz steps) is a note of the
  // equal-tempered scale.
  double best = 0.0, pitch = 0.0;
  for (int hz = 40; hz <= 2000; ++hz) {
    const double k = 2.0 * std::cos(2.0 * M_PI * hz / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (float x : string.data) {
      double s0 = x + k * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    if (power > best) best = power, pitch = hz;
  }
  const size_t n = string.data.size();
  double semitones = 12.0 * std::log2(pitch / 440.0);
  EXPECT_NEAR(semitones, std::round(semitones), 0.05) << pitch << " Hz";
  // A whole number of its periods fills the loop.
  double periods = static_cast<double>(n) * pitch / kRate;
  EXPECT_NEAR(periods, std::round(periods), 1e-9);
}

}  // namespace
