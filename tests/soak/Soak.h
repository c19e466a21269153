#pragma once
#include <string>

namespace soak {

struct Options {
  unsigned long long seed = 1;
  long long frames = 200000;
  long long events = 1000000;
  int width = 1280;
  int height = 1024;
  long long progress = 0;  // print a progress line every N frames; 0: never
  std::string exitVia;     // "menu", "escape" or "close": the exit-path run; "": the soak
};

// The seeded soak. Returns the process status.
int runSoak(const Options& options);
// Builds a playing instrument and ends the process through the chosen exit
// path; the teardown is checked from the exit handlers. Does not return.
int runExitPath(const Options& options);

}  // namespace soak
