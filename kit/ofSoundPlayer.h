#pragma once
#include <string>

// Sample playback on OpenAL Soft, samples decoded whole with libsndfile.
//
// The sound system is shared by all players: it starts at the first sample
// load (after ofSoundShutdown, at the next load) and owns 32 voices, each one
// OpenAL source. A voice's gain is the player's volume, its pitch the
// player's speed. Rules of the system:
// - All 32 voices busy: the new voice takes the voice of the oldest sounding
//   one-shot (non-looping) voice, which stops (the knock heard longest, the
//   one most nearly over). Looping voices never give way; when all 32 voices
//   loop, play() plays nothing.
// - Speed 0 (or below, or not a number): the voice stands still, silent, where
//   it is, and still holds its voice; a later speed above 0 resumes it from
//   there. A play at speed 0 starts such a held voice at the sample's start.
//   Speeds above 255 play at 255 (OpenAL Soft's ceiling).
// - Volume: applied clamped to 0..1; above 1 plays at full loudness (the
//   sample's own level), below 0 silent. getVolume() returns the value given.
// - The mix never clips: the output passes through OpenAL Soft's limiter,
//   which lowers the level only around the moments when the voices together
//   would pass full scale. Its look-ahead delays everything heard by 1 ms.
// - Samples: only a regular file is read; a pipe, device, socket or folder
//   is a failed load, found without waiting on it. A file is decoded whole
//   to 16-bit (a 16-bit file keeps its values exactly), more than two
//   channels mixed to mono. So that no load takes long, one with over 2^24
//   values to decode (frames times channels: 6.3 minutes of mono at
//   44.1 kHz, 87 seconds of stereo at 96 kHz) is a failed load, and so is a
//   compressed one (FLAC, Ogg, MP3, ADPCM, ...) with over 2^21, since those
//   decode up to ten times slower; so is one with no frames or more than 256
//   channels. The system keeps one decoded copy per file, shared by every
//   player that loads it, and frees it when the last of them lets it go (or
//   at ofSoundShutdown). A file that changed on disk (device, inode, size or
//   modification time differ) is read afresh at the next load; players of the
//   old copy keep it.
// - A player's sample belongs to one run of the system: once ofSoundShutdown
//   has closed that run, the player's calls and its deletion touch nothing;
//   it keeps its settings and getters.
// - No audio device: one warning line, then everything works as usual
//   (files are still read, load errors still logged) but nothing sounds and
//   no voice is ever started.
class ofSoundPlayer {
 public:
  ofSoundPlayer();
  ~ofSoundPlayer();
  ofSoundPlayer(const ofSoundPlayer&) = delete;
  ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

  // Loads "data/" + fileName whole (`stream` is accepted and ignored). Turns
  // multi-play off and keeps volume, speed and loop. On failure logs one
  // error line, "ofSoundPlayer: Could not load sound file <path>: <reason>",
  // and the player stays silent. The reasons: "not found", "permission
  // denied", "not a regular file", "not a sound file libsndfile can read
  // (<libsndfile's message>)", "unsupported channel count (<n>)",
  // "unsupported sample rate (<n>)", "too long (over 16777216 values across
  // its channels)", "too long for a compressed file (over 2097152 values
  // across its channels)", "the header claims <n> bytes of data, the file
  // holds <m>" (an AU header whose data would end 2 GB or more into the
  // file), "no frames", "out of memory", "refused by the audio system", or
  // the system's own words for another failure to open the file.
  bool loadSound(const std::string& fileName, bool stream = false);
  void unloadSound();
  // Starts the sample on a voice at the stored volume, speed and loop; that
  // voice becomes the player's newest. Without multi-play, and always when
  // looping, first stops the player's voices.
  void play();
  // Stops every voice of this player.
  void stop();
  // Each stores the value and applies it at once to the newest voice while
  // that voice sounds.
  void setVolume(float volume);
  void setSpeed(float speed);
  void setLoop(bool loop);
  void setMultiPlay(bool multiPlay);

  bool isLoaded() const { return loaded; }
  float getVolume() const { return volume; }
  float getSpeed() const { return speed; }
  bool getLoop() const { return loop; }
  bool getMultiPlay() const { return multiPlay; }
  // Whether this player's newest voice is sounding now (held at speed 0
  // included).
  bool getIsPlaying() const;

 private:
  // The kit's readings of a player's voices (ofSoundPlayerInternal.h).
  friend struct ofSoundPlayerAccess;
  void releaseSample();

  bool loaded = false;
  float volume = 1.0f;
  float speed = 1.0f;
  bool loop = false;
  bool multiPlay = false;
  unsigned long sample = 0;      // the shared sample it holds, 0 when none
  unsigned long generation = 0;  // the sound system run the sample belongs to
  int newestVoice = -1;          // index of the newest voice it started
};

// Closes the sound system, freeing every sample; the exit hook calls it
// before the app is deleted.
void ofSoundShutdown();
