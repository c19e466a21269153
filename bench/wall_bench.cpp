// A wall's creation and deletion on a table that already holds a number of
// walls. Each wall loads "wall.wav"; the sound system decodes a file once and
// shares it while any player holds it, so a new wall costs the same however
// many walls there are, and the system holds one sample ("samples") for all
// of them. With no other wall the sample goes with the wall, and each new one
// decodes it again: the first row of each table shows that cost.
//
// Measured with the program's own knock, and with a long sample (a minute of
// 32-bit float stereo at 96 kHz) in place of it, where decoding dominates.
//
// Then the load of the largest samples the sound system accepts (2^24 values,
// frames times channels; 2^21 of a compressed encoding), the longest a load
// can take.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "BBouncer.h"
#include "BWall.h"
#include "ScratchDir.h"
#include "SoundOutput.h"
#include "ofSoundPlayerInternal.h"

namespace {

// A sample file to write: libsndfile's format, channels, rate and length.
struct Tone {
  int format;
  int channels;
  int rate;
  long frames;
};

// data/<name> in the scratch folder: a quiet sawtooth in every channel.
bool writeTone(const std::string& name, const Tone& tone) {
  SF_INFO info{};
  info.samplerate = tone.rate;
  info.channels = tone.channels;
  info.format = tone.format;
  SNDFILE* f = sf_open(("data/" + name).c_str(), SFM_WRITE, &info);
  if (!f) return false;
  const long chunk = 4000;
  std::vector<float> values(static_cast<size_t>(chunk * tone.channels));
  for (size_t i = 0; i < values.size(); i++)
    values[i] = 0.1f * static_cast<float>((i / tone.channels) % 200) / 200.0f;
  bool ok = true;
  for (long done = 0; done < tone.frames && ok; done += chunk) {
    const long n = std::min(chunk, tone.frames - done);
    ok = sf_writef_float(f, values.data(), n) == n;
  }
  sf_close(f);
  return ok;
}

constexpr Tone kLongSample = {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 96000, 60 * 96000};

void BM_WallCreation(benchmark::State& state, bool longSample) {
  std::unique_ptr<ScratchDir> scratch;
  if (longSample) {
    scratch = std::make_unique<ScratchDir>();
    if (!writeTone("wall.wav", kLongSample)) {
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

// Loading (decoding, and the OpenAL buffer) and unloading the sample.
void BM_LargestSampleLoad(benchmark::State& state, Tone tone) {
  ScratchDir scratch;
  if (!writeTone("largest", tone)) {
    state.SkipWithError("cannot write the sample");
    return;
  }
  ofSoundSetRenderedOutput(44100);
  {
    ofSoundPlayer player;
    for (auto _ : state) {
      if (!player.loadSound("largest")) {
        state.SkipWithError("the sample was refused");
        break;
      }
      player.unloadSound();
    }
  }
  ofSoundShutdown();
  ofSoundSetOutputDevice("");  // the other benchmarks play as the program does
  const double values = static_cast<double>(tone.frames) * tone.channels;
  state.counters["values"] = values;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values));
}

// The sound system's limits on the values a load decodes (ofSoundPlayer.h).
constexpr long kMaxValues = 1L << 24;
constexpr long kMaxCompressedValues = 1L << 21;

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

// 16-bit and float, mono, stereo and 256 channels mixed to mono; G.723 ADPCM
// is the slowest of the compressed encodings to decode (its file holds whole
// blocks of 120 values).
BENCHMARK_CAPTURE(BM_LargestSampleLoad, pcm16_mono, Tone{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, kMaxValues})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LargestSampleLoad, float_stereo_96kHz,
                  Tone{SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 96000, kMaxValues / 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LargestSampleLoad, pcm16_256_channels,
                  Tone{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 256, 44100, kMaxValues / 256})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LargestSampleLoad, g723_mono,
                  Tone{SF_FORMAT_AU | SF_FORMAT_G723_24, 1, 8000, kMaxCompressedValues / 120 * 120})
    ->Unit(benchmark::kMillisecond);
