// The soak driver: runs the program's logic (application object, table,
// instrument, sound system) on the headless window for many frames under a
// seeded stream of random pointer gestures, and checks the invariants after
// every frame. Exits 0 when every check held, 1 on the first violation, 2 on
// a bad command line, 3 when the program ended the process by itself.
//
//   bouncer_soak [--seed N] [--frames N] [--events N] [--width W] [--height H]
//                [--progress N] [--exit menu|escape|close]
//
// With --exit the driver builds a playing instrument and leaves through that
// exit path instead ("EXIT" from the system menu, the Escape key, or the
// window's close control, on a GLUT window of the X display), then checks
// the teardown from the process's exit handlers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Soak.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: bouncer_soak [--seed N] [--frames N] [--events N] [--width W] [--height H]\n"
               "                    [--progress N] [--exit menu|escape|close]\n");
}

bool number(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && end != text && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  soak::Options options;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    }
    if (i + 1 >= argc) {
      usage();
      return 2;
    }
    const char* value = argv[++i];
    long long n = 0;
    if (arg == "--exit") {
      options.exitVia = value;
      if (options.exitVia != "menu" && options.exitVia != "escape" && options.exitVia != "close") {
        usage();
        return 2;
      }
      continue;
    }
    if (!number(value, n)) {
      std::fprintf(stderr, "bouncer_soak: %s needs a whole number, not \"%s\"\n", arg.c_str(), value);
      return 2;
    }
    if (arg == "--seed") {
      options.seed = static_cast<unsigned long long>(n);
    } else if (arg == "--frames") {
      options.frames = n;
    } else if (arg == "--events") {
      options.events = n;
    } else if (arg == "--width") {
      options.width = static_cast<int>(n);
    } else if (arg == "--height") {
      options.height = static_cast<int>(n);
    } else if (arg == "--progress") {
      options.progress = n;
    } else {
      usage();
      return 2;
    }
  }
  if (options.frames < 1 || options.width < 400 || options.height < 400) {
    std::fprintf(stderr, "bouncer_soak: at least 1 frame and a window of at least 400 by 400\n");
    return 2;
  }
  if (!options.exitVia.empty()) return soak::runExitPath(options);
  return soak::runSoak(options);
}
