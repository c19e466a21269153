// Sound players and the sound system they share.
//
// The system: one OpenAL device and context, opened at the first load and
// closed by ofSoundShutdown, with 32 OpenAL sources as its voices. Each voice
// records the player that started it and when; a player finds its voices by
// that record, so a voice taken over by another player is no longer its own.
// A player's sample belongs to one run of the system: once that run has
// closed, the player's calls and its deletion touch nothing.
//
// Decisions:
// - A play when no voice is free takes the voice of the oldest sounding
//   one-shot (the knock heard longest, the one most nearly over). Looping
//   voices are never taken (a string keeps its loop for its whole life and
//   never restarts it); when all 32 voices loop, the play does nothing.
// - Speed 0, negative or NaN: OpenAL has no still-standing pitch, so the voice
//   is paused in place and stays busy (it keeps its voice); a speed above 0
//   later resumes it where it stood, at the new pitch. Speeds above 255 play
//   at 255 (OpenAL Soft's ceiling).
// - Volume is passed to the voice clamped to 0..1: above 1 plays at full
//   loudness, never amplified past the sample (so nothing clips), below 0 or
//   NaN silent. The player still stores and returns the value given.
// - No device: the system starts without output and warns once for that
//   start. Files are still read and load errors logged exactly as with a
//   device; players load but never get a voice, so nothing sounds.
// - Samples are decoded whole to 16-bit (more than two channels are mixed to
//   mono). A file libsndfile cannot read, with no frames, or longer than
//   2^25 frames (over 12 minutes at 44.1 kHz) is a failed load.
//
// Getting output without audio hardware:
// - ofSoundSetRenderedOutput(rate) opens OpenAL Soft's loopback device
//   (ALC_SOFT_loopback) at the next start: mono float output that advances
//   only in ofSoundRender. The tests run on it, so voices are exactly as the
//   test left them and their output can be measured.
// - The null backend gives a device that plays in real time into nothing:
//   ALSOFT_DRIVERS=null in the environment before the first load.
// - The wave backend writes the program's output to a file: ALSOFT_DRIVERS=wave
//   and ALSOFT_CONF naming a file that holds "[wave]" and "file = out.wav".
#include "ofSoundPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

#include "ofLog.h"

namespace {

constexpr int kVoices = 32;
constexpr float kMaxSpeed = 255.0f;
constexpr sf_count_t kMaxFrames = sf_count_t(1) << 25;
constexpr int kMaxChannels = 256;

// Chosen output. Plain data, so that it is set before any constructor runs and
// a setter called during static initialisation sticks.
struct OutputChoice {
  bool rendered;
  int sampleRate;
  char deviceName[256];
};
OutputChoice output = {false, 44100, {0}};

struct Voice {
  ALuint source = 0;
  const ofSoundPlayer* owner = nullptr;
  unsigned long serial = 0;  // start order across all players
  bool looping = false;
  bool halted = false;  // held at speed 0
};

float gainFor(float volume) {
  if (!(volume > 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

// Runs `open` with standard error sent to /dev/null: a failing backend (ALSA
// on a machine without a card) prints its own lines, and ours is the one
// warning.
template <class F>
void quietly(F body) {
  std::fflush(stderr);
  int saved = dup(2);
  int sink = ::open("/dev/null", O_WRONLY);
  if (saved >= 0 && sink >= 0) dup2(sink, 2);
  if (sink >= 0) close(sink);
  body();
  if (saved >= 0) {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }
}

struct SoundSystem {
  bool started = false;
  bool rendered = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::vector<Voice> voices;
  std::vector<ALuint> buffers;
  unsigned long generation = 0;
  unsigned long serial = 0;

  // The process end closes what no exit hook closed.
  ~SoundSystem() { close(); }

  bool running() const { return context != nullptr; }

  void start() {
    started = true;
    ++generation;
    serial = 0;
    if (output.rendered) {
      openLoopback();
    } else {
      quietly([this] { openDevice(); });
    }
    if (!context) {
      if (device) alcCloseDevice(device);
      device = nullptr;
      ofLog(OF_LOG_WARNING, "ofSoundPlayer: Could not open an audio device; sound is off");
      return;
    }
    for (int i = 0; i < kVoices; ++i) {
      Voice v;
      alGetError();
      alGenSources(1, &v.source);
      if (alGetError() != AL_NO_ERROR) break;
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
      voices.push_back(v);
    }
  }

  void openDevice() {
    device = alcOpenDevice(output.deviceName[0] ? output.deviceName : nullptr);
    if (!device) return;
    context = alcCreateContext(device, nullptr);
    if (context && !alcMakeContextCurrent(context)) {
      alcDestroyContext(context);
      context = nullptr;
    }
  }

  void openLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return;
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoop || !renderSamples) return;
    device = openLoop(nullptr);
    if (!device) return;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            output.sampleRate,
                                 0};
    context = alcCreateContext(device, attributes);
    if (context && !alcMakeContextCurrent(context)) {
      alcDestroyContext(context);
      context = nullptr;
    }
    rendered = context != nullptr;
  }

  void close() {
    if (!started) return;
    if (context) {
      for (Voice& v : voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
      }
      if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    voices.clear();
    buffers.clear();
    context = nullptr;
    device = nullptr;
    renderSamples = nullptr;
    rendered = false;
    started = false;
    ++generation;
  }

  static bool busy(const Voice& v) {
    if (!v.owner) return false;
    if (v.halted) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  static void release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.owner = nullptr;
    v.looping = false;
    v.halted = false;
  }

  // A free voice, else the oldest sounding one-shot; -1 when all loop.
  int takeVoice() {
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
      Voice& v = voices[i];
      if (!busy(v)) {
        if (v.owner) release(v);
        return i;
      }
      if (!v.looping && (oldest < 0 || v.serial < voices[oldest].serial)) oldest = i;
    }
    if (oldest >= 0) release(voices[oldest]);
    return oldest;
  }

  void forgetBuffer(ALuint buffer) {
    buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
  }
};

SoundSystem sound;

// Applies a speed to a sounding voice: pitch above 0, held in place at 0.
void applySpeed(Voice& v, float speed) {
  if (speed > 0.0f) {
    alSourcef(v.source, AL_PITCH, std::min(speed, kMaxSpeed));
    if (v.halted) {
      v.halted = false;
      alSourcePlay(v.source);
    }
  } else if (!v.halted) {
    alSourcePause(v.source);
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    v.halted = state == AL_PAUSED;  // a voice that just ended stays ended
  }
}

// The whole file as 16-bit frames of one or two channels.
bool decode(const std::string& path, std::vector<int16_t>& samples, int& channels, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  bool ok = info.channels > 0 && info.channels <= kMaxChannels && info.samplerate > 0 &&
            info.frames > 0 && info.frames <= kMaxFrames;
  const int in = info.channels;
  channels = in <= 2 ? in : 1;
  rate = info.samplerate;
  try {
    if (ok) {
      const sf_count_t chunkFrames = 4096;
      std::vector<float> chunk(static_cast<size_t>(chunkFrames * in));
      samples.reserve(static_cast<size_t>(info.frames * channels));
      sf_count_t total = 0;
      sf_count_t got;
      while (total < info.frames && (got = sf_readf_float(file, chunk.data(), chunkFrames)) > 0) {
        got = std::min(got, info.frames - total);
        total += got;
        for (sf_count_t f = 0; f < got; ++f) {
          const float* frame = &chunk[static_cast<size_t>(f * in)];
          auto put = [&samples](float x) {
            if (std::isnan(x)) x = 0.0f;
            x = std::max(-1.0f, std::min(1.0f, x));
            samples.push_back(static_cast<int16_t>(std::lrint(x * 32767.0f)));
          };
          if (in <= 2) {
            for (int c = 0; c < in; ++c) put(frame[c]);
          } else {
            float sum = 0.0f;
            for (int c = 0; c < in; ++c) sum += frame[c];
            put(sum / static_cast<float>(in));
          }
        }
      }
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  sf_close(file);
  return ok && !samples.empty();
}

}  // namespace

ofSoundPlayer::ofSoundPlayer() {}

ofSoundPlayer::~ofSoundPlayer() { releaseSample(); }

bool ofSoundPlayer::loadSound(const std::string& fileName, bool) {
  unloadSound();
  multiPlay = false;
  if (!sound.started) sound.start();
  const std::string path = "data/" + fileName;
  std::vector<int16_t> samples;
  int channels = 0;
  int rate = 0;
  bool ok = false;
  try {
    ok = decode(path, samples, channels, rate);
  } catch (...) {
    ok = false;
  }
  if (ok && sound.running()) {
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() == AL_NO_ERROR) {
      alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                   static_cast<ALsizei>(samples.size() * sizeof(int16_t)), rate);
      bool kept = alGetError() == AL_NO_ERROR;
      try {
        if (kept) sound.buffers.push_back(id);
      } catch (const std::bad_alloc&) {
        kept = false;
      }
      if (kept) {
        buffer = id;
      } else {
        alDeleteBuffers(1, &id);
        ok = false;
      }
    } else {
      ok = false;
    }
  }
  if (!ok) {
    ofLog(OF_LOG_ERROR, "ofSoundPlayer: Could not load sound file %s", path.c_str());
    return false;
  }
  loaded = true;
  generation = sound.generation;
  return true;
}

void ofSoundPlayer::releaseSample() {
  if (buffer && generation == sound.generation && sound.running()) {
    stop();
    alDeleteBuffers(1, &buffer);
    sound.forgetBuffer(buffer);
  }
  buffer = 0;
  newestVoice = -1;
}

void ofSoundPlayer::unloadSound() {
  releaseSample();
  loaded = false;
}

void ofSoundPlayer::play() {
  if (!loaded || !buffer || generation != sound.generation || !sound.running()) return;
  if (!multiPlay || loop) stop();
  int index = sound.takeVoice();
  if (index < 0) return;
  Voice& v = sound.voices[index];
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(v.source, AL_GAIN, gainFor(volume));
  alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(v.source, AL_PITCH, speed > 0.0f ? std::min(speed, kMaxSpeed) : 1.0f);
  v.owner = this;
  v.serial = ++sound.serial;
  v.looping = loop;
  newestVoice = index;
  if (speed > 0.0f) {
    v.halted = false;
    alSourcePlay(v.source);
  } else {
    v.halted = true;  // waits at the start until the speed rises
    alSourceRewind(v.source);
  }
}

void ofSoundPlayer::stop() {
  if (generation != sound.generation || !sound.running()) return;
  for (Voice& v : sound.voices) {
    if (v.owner == this) SoundSystem::release(v);
  }
}

namespace {
// The player's newest voice while it sounds and is still its own, else null.
Voice* newestOf(const ofSoundPlayer* player, unsigned long generation, int index) {
  if (index < 0 || generation != sound.generation || !sound.running()) return nullptr;
  if (index >= static_cast<int>(sound.voices.size())) return nullptr;
  Voice& v = sound.voices[index];
  if (v.owner != player || !SoundSystem::busy(v)) return nullptr;
  return &v;
}
}  // namespace

void ofSoundPlayer::setVolume(float v) {
  volume = v;
  if (Voice* voice = newestOf(this, generation, newestVoice)) {
    alSourcef(voice->source, AL_GAIN, gainFor(volume));
  }
}

void ofSoundPlayer::setSpeed(float s) {
  speed = s;
  if (Voice* voice = newestOf(this, generation, newestVoice)) applySpeed(*voice, speed);
}

void ofSoundPlayer::setLoop(bool l) {
  loop = l;
  if (Voice* voice = newestOf(this, generation, newestVoice)) {
    alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    voice->looping = loop;
  }
}

void ofSoundPlayer::setMultiPlay(bool m) { multiPlay = m; }

int ofSoundPlayer::getVoiceCount() const { return static_cast<int>(getVoiceSources().size()); }

bool ofSoundPlayer::getIsPlaying() const {
  return newestOf(this, generation, newestVoice) != nullptr;
}

std::vector<unsigned> ofSoundPlayer::getVoiceSources() const {
  std::vector<const Voice*> mine;
  if (generation == sound.generation && sound.running()) {
    for (const Voice& v : sound.voices) {
      if (v.owner == this && SoundSystem::busy(v)) mine.push_back(&v);
    }
  }
  std::sort(mine.begin(), mine.end(),
            [](const Voice* a, const Voice* b) { return a->serial < b->serial; });
  std::vector<unsigned> sources;
  for (const Voice* v : mine) sources.push_back(v->source);
  return sources;
}

void ofSoundShutdown() { sound.close(); }

void ofSoundSetOutputDevice(const std::string& name) {
  output.rendered = false;
  std::snprintf(output.deviceName, sizeof output.deviceName, "%s", name.c_str());
}

void ofSoundSetRenderedOutput(int sampleRate) {
  output.rendered = true;
  output.sampleRate = sampleRate > 0 ? sampleRate : 44100;
}

int ofSoundRender(float* out, int frames) {
  if (!out || frames <= 0 || !sound.rendered || !sound.renderSamples) return 0;
  sound.renderSamples(sound.device, out, frames);
  return frames;
}

bool ofSoundIsStarted() { return sound.started; }
bool ofSoundHasOutput() { return sound.running(); }

int ofSoundGetVoicesInUse() {
  int count = 0;
  if (sound.running()) {
    for (const Voice& v : sound.voices) count += SoundSystem::busy(v) ? 1 : 0;
  }
  return count;
}
