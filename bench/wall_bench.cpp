// A wall's creation and deletion on a table that already holds a number of
// walls. Each wall loads "wall.wav"; the sound system decodes a file once and
// shares it while any player holds it, so a new wall costs the same however
// many walls there are, and the system holds one sample ("samples") for all
// of them. With no other wall the sample goes with the wall, and each new one
// decodes it again: the first row of each table shows that cost.
//
// Measured with the program's own knock, and with a long sample (a minute of
// 32-bit float stereo at 96 kHz) in place of it, where decoding dominates.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <memory>
#include <vector>

#include "AppHarness.h"
#include "BBouncer.h"
#include "BWall.h"
#include "ScratchDir.h"
#include "SoundOutput.h"
#include "ofSoundPlayerInternal.h"

namespace {

constexpr int kLongRate = 96000;
constexpr int kLongSeconds = 60;

// data/wall.wav in the scratch folder: a minute of a quiet stereo tone.
bool writeLongSample() {
  SF_INFO info{};
  info.samplerate = kLongRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open("data/wall.wav", SFM_WRITE, &info);
  if (!f) return false;
  std::vector<float> second(static_cast<size_t>(2 * kLongRate));
  for (size_t i = 0; i < second.size(); i++) second[i] = 0.1f * static_cast<float>((i / 2) % 200) / 200.0f;
  bool ok = true;
  for (int s = 0; s < kLongSeconds && ok; s++) ok = sf_writef_float(f, second.data(), kLongRate) == kLongRate;
  sf_close(f);
  return ok;
}

void BM_WallCreation(benchmark::State& state, bool longSample) {
  std::unique_ptr<ScratchDir> scratch;
  if (longSample) {
    scratch = std::make_unique<ScratchDir>();
    if (!writeLongSample()) {
      state.SkipWithError("cannot write the long sample");
      return;
    }
  }
  // Rendered output: samples become OpenAL buffers with no audio hardware.
  ofSoundSetRenderedOutput(kTestSampleRate);
  {
    HeadlessApp run;
    for (int i = 0; i < state.range(0); i++) run.app->bouncer->addWall(640, 300);
    int samples = 0;
    for (auto _ : state) {
      BWall* wall = new BWall(run.app->manager, 640, 300);
      samples = ofSoundGetSampleCount();
      delete wall;
    }
    state.counters["walls"] = static_cast<double>(state.range(0) + 1);
    state.counters["samples"] = samples;
  }
  ofSoundSetOutputDevice("");  // the other benchmarks play as the program does
}

}  // namespace

BENCHMARK_CAPTURE(BM_WallCreation, knock, false)
    ->ArgName("others")
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WallCreation, long_sample, true)
    ->ArgName("others")
    ->Arg(0)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
