#pragma once
#include <string>
#include <vector>

// Sample playback on OpenAL Soft, samples decoded whole with libsndfile.
//
// The sound system is shared by all players: it starts at the first sample
// load (after ofSoundShutdown, at the next load) and owns 32 voices, each one
// OpenAL source. A voice's gain is the player's volume, its pitch the
// player's speed. Rules of the system (see ofSoundPlayer.cpp for details):
// - All 32 voices busy: the new voice takes the voice of the oldest sounding
//   one-shot (non-looping) voice, which stops. Looping voices never give way;
//   when all 32 voices loop, play() plays nothing.
// - Speed 0 (or below, or not a number): the voice stands still, silent, where
//   it is, and still holds its voice; a later speed above 0 resumes it from
//   there. A play at speed 0 starts such a held voice at the sample's start.
// - Volume: applied clamped to 0..1; above 1 plays at full loudness (the
//   sample's own level), below 0 silent. getVolume() returns the value given.
// - No audio device: one warning line, then everything works as usual
//   (files are still read, load errors still logged) but nothing sounds and
//   no voice is ever started.
class ofSoundPlayer {
 public:
  ofSoundPlayer();
  ~ofSoundPlayer();
  ofSoundPlayer(const ofSoundPlayer&) = delete;
  ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

  // Reads "data/" + fileName whole (`stream` is accepted and ignored). Turns
  // multi-play off and keeps volume, speed and loop. On failure logs
  // "ofSoundPlayer: Could not load sound file <path>" as an error and the
  // player stays silent.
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
  // This player's voices that are sounding now (held at speed 0 included),
  // and whether its newest one is.
  int getVoiceCount() const;
  bool getIsPlaying() const;
  // The OpenAL source names of those voices, oldest first.
  std::vector<unsigned> getVoiceSources() const;

 private:
  void releaseSample();

  bool loaded = false;
  float volume = 1.0f;
  float speed = 1.0f;
  bool loop = false;
  bool multiPlay = false;
  unsigned buffer = 0;           // OpenAL buffer of the sample, 0 when none
  unsigned long generation = 0;  // the sound system run the buffer belongs to
  int newestVoice = -1;  // index of the newest voice it started
};

// Closes the sound system; the exit hook calls it before the app is deleted.
// Players from before keep their settings; deleting them does nothing more.
void ofSoundShutdown();

// Where the sound system sends its mix; each choice takes effect at the next
// start. By default it opens the system's default audio device.
// - ofSoundSetOutputDevice(name): the named OpenAL device ("" = default).
// - ofSoundSetRenderedOutput(rate): a loopback device; nothing reaches a
//   device and the mix (and so every voice) advances only when
//   ofSoundRender asks for it. Tests use this to hear what is played.
void ofSoundSetOutputDevice(const std::string& name);
void ofSoundSetRenderedOutput(int sampleRate);
// Mixes the next `frames` frames of mono output into `out` while the system
// runs on the rendered output; returns the frames written (0 otherwise).
int ofSoundRender(float* out, int frames);
// Whether the system has started (since the last shutdown), and whether it
// then found an output to play on.
bool ofSoundIsStarted();
bool ofSoundHasOutput();
// Voices of all players that are sounding now (held at speed 0 included).
int ofSoundGetVoicesInUse();
