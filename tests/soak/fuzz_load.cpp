// A seeded mutation loop over the sample and font loading: each round takes
// one of the program's data files, damages a copy of it (flipped bits,
// overwritten bytes and size fields, cuts, splices, repeats), and has the
// kit load it as the program does, then use whatever loaded (play the sample
// and mix it, measure and draw text). Run under the sanitizers, it finds
// crashes, overreads and leaks in the decoders' callers.
//
//   bouncer_fuzz_load [--seed N] [--rounds N]
//
// Run from the project folder (it reads data/); works in a temporary folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files.h"
#include "Rng.h"
#include "ScratchDir.h"
#include "SoundOutput.h"
#include "ofLog.h"
#include "ofSoundPlayerInternal.h"
#include "ofTrueTypeFont.h"

namespace {

using Bytes = std::string;

void mutate(Bytes& b, soak::Rng& rng) {
  static const unsigned char interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x10, 0x20, 0x40};
  const int steps = 1 + rng.below(rng.chance(0.2) ? 40 : 4);
  for (int s = 0; s < steps; s++) {
    if (b.empty()) b.push_back(static_cast<unsigned char>(rng.below(256)));
    const int n = static_cast<int>(b.size());
    // Headers and tables sit near the start: aim there half of the time.
    const int at = rng.chance(0.5) ? rng.below(std::min(n, 512)) : rng.below(n);
    switch (rng.below(8)) {
      case 0: b[at] ^= static_cast<unsigned char>(1u << rng.below(8)); break;
      case 1: b[at] = interesting[rng.below(sizeof interesting)]; break;
      case 2: b[at] = static_cast<unsigned char>(rng.below(256)); break;
      case 3: {
        // A 32-bit field (a chunk size, a table offset or length) set to an
        // extreme, in either byte order.
        static const unsigned values[] = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFu, 0x10000u};
        const unsigned v = values[rng.below(7)];
        for (int k = 0; k < 4 && at + k < n; k++)
          b[at + k] = static_cast<unsigned char>(rng.chance(0.5) ? v >> (8 * k) : v >> (8 * (3 - k)));
        break;
      }
      case 4: b.resize(at); break;  // cut
      case 5: {
        // Delete a range.
        const int len = std::min(n - at, 1 + rng.below(64));
        b.erase(b.begin() + at, b.begin() + at + len);
        break;
      }
      case 6: {
        // Repeat a range in place.
        const int len = std::min(n - at, 1 + rng.below(256));
        Bytes piece(b.begin() + at, b.begin() + at + len);
        b.insert(b.begin() + at, piece.begin(), piece.end());
        break;
      }
      default: {
        // Random bytes over a range.
        const int len = std::min(n - at, 1 + rng.below(32));
        for (int k = 0; k < len; k++) b[at + k] = static_cast<unsigned char>(rng.below(256));
        break;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long seed = 1;
  long rounds = 500;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::strtol(argv[i + 1], nullptr, 10);
  }
  const char* names[] = {"wall.wav", "string.wav", "verdana.ttf"};
  Bytes originals[3];
  for (int i = 0; i < 3; i++) {
    originals[i] = readFile(std::string("data/") + names[i]);
    if (originals[i].empty()) {
      std::fprintf(stderr, "bouncer_fuzz_load: cannot read data/%s; run from the project folder\n", names[i]);
      return 2;
    }
  }
  ScratchDir scratch;

  // The loop's own console: the load errors are expected, one a round.
  ofSetLogLevel(OF_LOG_FATAL_ERROR);
  useTestSoundOutput();
  soak::Rng rng(seed);
  long loadedSounds = 0, loadedFonts = 0;
  std::vector<float> mix(4096);
  for (long round = 0; round < rounds; round++) {
    const int which = rng.below(3);
    Bytes bytes = originals[which];
    mutate(bytes, rng);
    scratch.write(names[which], bytes);
    if (which < 2) {
      ofSoundPlayer player;
      if (player.loadSound(names[which], false)) {
        loadedSounds++;
        player.setLoop(rng.chance(0.5));
        player.setSpeed(static_cast<float>(rng.uniform(0, 4)));
        player.setVolume(static_cast<float>(rng.uniform(0, 1.5)));
        player.play();
        ofSoundRender(mix.data(), static_cast<int>(mix.size()));
      }
    } else {
      ofTrueTypeFont font;
      const int size = rng.chance(0.7) ? 12 : 1 + rng.below(48);
      if (font.loadFont(names[which], size, rng.chance(0.8), rng.chance(0.3), false)) {
        loadedFonts++;
        font.stringWidth("CLEAR EXIT bang wall string");
        font.drawString("CLEAR", 10, 10);
      }
    }
    // Every 50 rounds the sound system closes, as at exit, and starts anew.
    if (round % 50 == 49) ofSoundShutdown();
  }
  ofSoundShutdown();
  std::printf("bouncer_fuzz_load: seed %llu, %ld rounds: %ld damaged samples and %ld damaged fonts still loaded\n",
              seed, rounds, loadedSounds, loadedFonts);
  return 0;
}
