#include "ofSoundPlayer.h"

#include "ofLog.h"

ofSoundPlayer::ofSoundPlayer() {}
ofSoundPlayer::~ofSoundPlayer() {}

bool ofSoundPlayer::loadSound(const std::string& fileName, bool) {
  std::string path = "data/" + fileName;
  ofLog(OF_LOG_ERROR, "ofSoundPlayer: Could not load sound file %s", path.c_str());
  multiPlay = false;
  loaded = false;
  return false;
}

void ofSoundPlayer::unloadSound() { loaded = false; }
void ofSoundPlayer::play() {}
void ofSoundPlayer::stop() {}
void ofSoundPlayer::setVolume(float v) { volume = v; }
void ofSoundPlayer::setSpeed(float s) { speed = s; }
void ofSoundPlayer::setLoop(bool l) { loop = l; }
void ofSoundPlayer::setMultiPlay(bool m) { multiPlay = m; }

void ofSoundShutdown() {}
