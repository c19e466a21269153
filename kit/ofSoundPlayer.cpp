// Sound players and the sound system they share; the rules are in
// ofSoundPlayer.h. Implementation notes:
// - The system is one OpenAL device and context with 32 sources as voices.
//   Each voice records the player that started it and when; a player finds
//   its voices by that record, so a voice taken over by another player is no
//   longer its own.
// - OpenAL has no still-standing pitch: speed 0 pauses the source in place
//   and marks the voice held, so that it stays busy.
// - A sample file is opened as an ofRegularFile (stat, a non-blocking open,
//   fstat), so nothing but a regular file is ever read. The shared copy is
//   found by that fstat too.
#include "ofSoundPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "ofLog.h"
#include "ofRegularFile.h"
#include "ofSoundPlayerInternal.h"

namespace {

constexpr int kVoices = 32;
constexpr float kMaxSpeed = 255.0f;
constexpr int kMaxChannels = 256;
// The most values (frames times channels) a load decodes, which bounds its
// time: plain samples (integer PCM, float, A-law, u-law) convert value by
// value; the compressed encodings cost up to ten times as much a value (G.72x
// ADPCM the most), so they get an eighth of it.
constexpr sf_count_t kMaxPlainValues = sf_count_t(1) << 24;
constexpr sf_count_t kMaxCompressedValues = kMaxPlainValues / 8;

// Chosen output, read when the system starts. A device name is kept to its
// first 255 bytes.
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

// What tells one version of a file from another.
struct FileVersion {
  dev_t device;
  ino_t inode;
  off_t size;
  long long modifiedNs;

  explicit FileVersion(const struct stat& st)
      : device(st.st_dev),
        inode(st.st_ino),
        size(st.st_size),
        modifiedNs(static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec) {}
  bool operator==(const FileVersion& o) const {
    return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
  }
};

// A decoded file shared by the players that loaded it.
struct Sample {
  unsigned long id;
  FileVersion version;
  ALuint buffer;  // 0 when the system has no output
  int users;
};

// A sample as decoded, before it goes to OpenAL.
struct Pcm {
  std::vector<int16_t> samples;
  int channels = 0;
  int rate = 0;
};

float gainFor(float volume) {
  if (!(volume > 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

// Runs `body` with standard error sent to /dev/null: a failing backend (ALSA
// on a machine without a card) prints its own lines, and ours is the one
// warning.
template <class F>
void quietly(F body) {
  std::fflush(stderr);
  int saved = dup(2);
  int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && sink >= 0) dup2(sink, 2);
  if (sink >= 0) close(sink);
  body();
  if (saved >= 0) {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }
}

// Creates the context with the output limiter on and makes it current; null
// when either fails.
ALCcontext* limitedContext(ALCdevice* device, std::vector<ALCint> attributes) {
  attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (context && !alcMakeContextCurrent(context)) {
    alcDestroyContext(context);
    context = nullptr;
  }
  return context;
}

struct SoundSystem {
  bool started = false;
  bool rendered = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  std::vector<Voice> voices;
  std::vector<Sample> samples;
  unsigned long generation = 0;
  unsigned long serial = 0;
  unsigned long lastSample = 0;  // never reused, across runs too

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
    if (device) context = limitedContext(device, {});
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
    context = limitedContext(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_FLOAT_SOFT, ALC_FREQUENCY, output.sampleRate});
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
      for (Sample& s : samples) {
        if (s.buffer) alDeleteBuffers(1, &s.buffer);
      }
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    voices.clear();
    samples.clear();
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

  Sample* findSample(unsigned long id) {
    for (Sample& s : samples) {
      if (s.id == id) return &s;
    }
    return nullptr;
  }

  // A new user of the decoded file at `path`; its sample's id, or 0 with the
  // reason in `why`.
  unsigned long acquire(const std::string& path, std::string& why);

  // One user fewer; the last one frees the sample. Every voice that played
  // it has been released by then.
  void letGo(unsigned long id) {
    Sample* s = findSample(id);
    if (!s || --s->users > 0) return;
    if (s->buffer && running()) alDeleteBuffers(1, &s->buffer);
    samples.erase(samples.begin() + (s - samples.data()));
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

// Whether libsndfile reads the file's values by plain conversion; FLAC says
// PCM too, but through its codec.
bool isPlainEncoding(int format) {
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) return false;
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return true;
    default: return false;
  }
}

// libsndfile adds an AU header's data offset and data size as signed 32-bit
// numbers, and where they reach 2^31 bytes it finds no frames, whatever the
// file holds. For such a header at `start` of `fd`: true, with the data size
// it gives and the bytes of data that the file holds after the offset.
bool auSizeBeyondReach(int fd, off_t start, uint64_t& claimed, uint64_t& held) {
  unsigned char h[12];
  if (start < 0 || pread(fd, h, sizeof h, start) != static_cast<ssize_t>(sizeof h)) return false;
  const bool bigEndian = std::memcmp(h, ".snd", 4) == 0;
  if (!bigEndian && std::memcmp(h, "dns.", 4) != 0) return false;
  auto word = [&](int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(h[at + i]) << (8 * (bigEndian ? 3 - i : i));
    return v;
  };
  const uint32_t offset = word(4), size = word(8);
  // All ones is a length left unknown, which libsndfile takes from the file.
  if (size == 0xFFFFFFFFu || uint64_t{offset} + size < (uint64_t{1} << 31)) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  const uint64_t dataStart = static_cast<uint64_t>(start) + offset;
  const uint64_t fileBytes = static_cast<uint64_t>(std::max<off_t>(st.st_size, 0));
  claimed = size;
  held = fileBytes > dataStart ? fileBytes - dataStart : 0;
  return true;
}

// The whole file as 16-bit frames of one or two channels; false with the
// reason in `why`. Reads `fd` from where it stands and leaves it open.
bool decode(int fd, Pcm& pcm, std::string& why) {
  const off_t start = lseek(fd, 0, SEEK_CUR);
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (!file) {
    why = std::string("not a sound file libsndfile can read (") + sf_strerror(nullptr) + ")";
    return false;
  }
  const int in = info.channels;
  const bool plain = isPlainEncoding(info.format);
  const sf_count_t maxValues = plain ? kMaxPlainValues : kMaxCompressedValues;
  const std::string tooLong = std::string(plain ? "too long" : "too long for a compressed file") + " (over " +
                              std::to_string(maxValues) + " values across its channels)";
  if (in <= 0 || in > kMaxChannels) {
    why = "unsupported channel count (" + std::to_string(in) + ")";
  } else if (info.samplerate <= 0) {
    why = "unsupported sample rate (" + std::to_string(info.samplerate) + ")";
  } else if (info.frames > maxValues / in) {  // frames times channels could overflow: 2^63 - 1 frames
    why = tooLong;
  } else if (info.frames <= 0) {
    why = "no frames";
    // Unless libsndfile found none because the data lies past its reach.
    uint64_t claimed = 0, held = 0;
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AU && auSizeBeyondReach(fd, start, claimed, held)) {
      if (claimed > held) {
        why = "the header claims " + std::to_string(claimed) + " bytes of data, the file holds " +
              std::to_string(held);
      } else if (claimed / 8 > static_cast<uint64_t>(maxValues)) {  // 8 bytes a value at most
        why = tooLong;
      }
    }
  }
  if (!why.empty()) {
    sf_close(file);
    return false;
  }
  pcm.channels = in <= 2 ? in : 1;
  pcm.rate = info.samplerate;
  try {
    const sf_count_t chunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(chunkFrames * in));
    std::vector<int16_t>& samples = pcm.samples;
    samples.reserve(static_cast<size_t>(info.frames * pcm.channels));
    // libsndfile reads 16-bit data as n / 32768: scaling back by 32768 gives
    // such a file's own values, bit for bit.
    auto put = [&samples](float x) {
      if (std::isnan(x)) x = 0.0f;
      x = std::max(-32768.0f, std::min(32767.0f, x * 32768.0f));
      samples.push_back(static_cast<int16_t>(std::lrint(x)));
    };
    // Never more than the header's count, so never past the limits above,
    // whatever the decoder would go on to yield.
    sf_count_t total = 0;
    sf_count_t got;
    while (total < info.frames &&
           (got = sf_readf_float(file, chunk.data(), std::min(chunkFrames, info.frames - total))) > 0) {
      total += got;
      for (sf_count_t f = 0; f < got; ++f) {
        const float* frame = &chunk[static_cast<size_t>(f * in)];
        if (in <= 2) {
          for (int c = 0; c < in; ++c) put(frame[c]);
        } else {
          float sum = 0.0f;
          for (int c = 0; c < in; ++c) sum += frame[c];
          put(sum / static_cast<float>(in));
        }
      }
    }
    if (samples.empty()) why = "no frames";
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  }
  sf_close(file);
  return why.empty();
}

// An OpenAL buffer holding the decoded sample; 0 when OpenAL refuses it.
ALuint upload(const Pcm& pcm) {
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(id, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
               static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
  if (alGetError() == AL_NO_ERROR) return id;
  alDeleteBuffers(1, &id);
  return 0;
}

unsigned long SoundSystem::acquire(const std::string& path, std::string& why) {
  ofRegularFile file;
  if (!file.open(path, why)) return 0;
  const struct stat& st = file.info();
  const FileVersion version(st);
  for (Sample& s : samples) {
    if (s.version == version) {
      ++s.users;
      return s.id;
    }
  }
  Pcm pcm;
  if (!decode(file.fd(), pcm, why)) return 0;
  ALuint buffer = 0;
  if (running()) {
    buffer = upload(pcm);
    if (!buffer) {
      why = "refused by the audio system";
      return 0;
    }
  }
  try {
    samples.push_back(Sample{++lastSample, version, buffer, 1});
  } catch (const std::bad_alloc&) {
    if (buffer) alDeleteBuffers(1, &buffer);
    why = "out of memory";
    return 0;
  }
  return lastSample;
}

}  // namespace

ofSoundPlayer::ofSoundPlayer() {}

ofSoundPlayer::~ofSoundPlayer() { releaseSample(); }

bool ofSoundPlayer::loadSound(const std::string& fileName, bool) {
  unloadSound();
  multiPlay = false;
  if (!sound.started) sound.start();
  const std::string path = "data/" + fileName;
  std::string why;
  try {
    sample = sound.acquire(path, why);
  } catch (const std::bad_alloc&) {
    sample = 0;
    why = "out of memory";
  }
  if (!sample) {
    ofLog(OF_LOG_ERROR, "ofSoundPlayer: Could not load sound file %s: %s", path.c_str(), why.c_str());
    return false;
  }
  loaded = true;
  generation = sound.generation;
  return true;
}

void ofSoundPlayer::releaseSample() {
  if (sample && generation == sound.generation) {
    stop();
    sound.letGo(sample);
  }
  sample = 0;
  newestVoice = -1;
}

void ofSoundPlayer::unloadSound() {
  releaseSample();
  loaded = false;
}

void ofSoundPlayer::play() {
  if (!loaded || generation != sound.generation || !sound.running()) return;
  const Sample* s = sound.findSample(sample);
  if (!s || !s->buffer) return;
  if (!multiPlay || loop) stop();
  int index = sound.takeVoice();
  if (index < 0) return;
  Voice& v = sound.voices[index];
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(s->buffer));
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

bool ofSoundPlayer::getIsPlaying() const {
  return newestOf(this, generation, newestVoice) != nullptr;
}

// What the readings below need of a player beyond its address.
struct ofSoundPlayerAccess {
  static unsigned long generation(const ofSoundPlayer& player) { return player.generation; }
};

int ofSoundGetVoiceCount(const ofSoundPlayer& player) {
  return static_cast<int>(ofSoundGetVoiceSources(player).size());
}

std::vector<unsigned> ofSoundGetVoiceSources(const ofSoundPlayer& player) {
  std::vector<const Voice*> mine;
  if (ofSoundPlayerAccess::generation(player) == sound.generation && sound.running()) {
    for (const Voice& v : sound.voices) {
      if (v.owner == &player && SoundSystem::busy(v)) mine.push_back(&v);
    }
  }
  std::sort(mine.begin(), mine.end(),
            [](const Voice* a, const Voice* b) { return a->serial < b->serial; });
  std::vector<unsigned> sources;
  for (const Voice* v : mine) sources.push_back(v->source);
  return sources;
}

void ofSoundShutdown() { sound.close(); }

void ofSoundCloseDeviceNow() {
  // Through OpenAL alone, which is thread-safe and checks every handle it
  // is given; the system's own records are left to the exit path.
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
  if (device) alcCloseDevice(device);
}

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

int ofSoundGetSampleCount() { return static_cast<int>(sound.samples.size()); }
