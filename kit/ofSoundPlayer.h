#pragma once
#include <string>

// Sample playback. (Placeholder: the sound system comes with its own module.)
class ofSoundPlayer {
 public:
  ofSoundPlayer();
  ~ofSoundPlayer();
  ofSoundPlayer(const ofSoundPlayer&) = delete;
  ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

  bool loadSound(const std::string& fileName, bool stream = false);
  void unloadSound();
  void play();
  void stop();
  void setVolume(float volume);
  void setSpeed(float speed);
  void setLoop(bool loop);
  void setMultiPlay(bool multiPlay);

  bool isLoaded() const { return loaded; }
  float getVolume() const { return volume; }
  float getSpeed() const { return speed; }
  bool getLoop() const { return loop; }
  bool getMultiPlay() const { return multiPlay; }
  // This player's voices that are sounding now, and whether its newest one is.
  int getVoiceCount() const { return 0; }
  bool getIsPlaying() const { return false; }

 private:
  bool loaded = false;
  float volume = 1.0f;
  float speed = 1.0f;
  bool loop = false;
  bool multiPlay = false;
};

// Closes the sound system; the exit hook calls it before the app is deleted.
void ofSoundShutdown();
