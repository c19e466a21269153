// libFuzzer target: the input is a sound file, loaded through
// ofSoundPlayer::loadSound from data/ of a scratch folder (the file
// read, libsndfile's decode, the mix-down to 16-bit, the upload to OpenAL)
// on the tests' sound output, so no audio device is needed. The player goes
// with each input, and with it the decoded copy, so every input is decoded
// afresh.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ScratchInput.h"
#include "SoundOutput.h"
#include "ofSoundPlayer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  useTestSoundOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  loadFromScratch("fuzz.wav", data, size, [](const char* name) {
    ofSoundPlayer player;
    if (player.loadSound(name)) player.play();
  });
  return 0;
}
