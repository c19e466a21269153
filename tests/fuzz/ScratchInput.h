#pragma once
// The fuzz targets' way in: the input becomes data/<name> of one scratch
// folder kept for the whole run (a fresh folder for each input costs more
// than most loads), and the loader runs with that folder as the working
// directory, as the program runs in its own. The working directory comes
// back after each input, so libFuzzer's relative paths still work; an input
// that crashes leaves the folder behind (under $TMPDIR).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Files.h"

template <class Load>
void loadFromScratch(const char* name, const uint8_t* data, size_t size, Load load) {
  namespace fs = std::filesystem;
  struct Scratch {
    TempDir dir;
    Scratch() {
      // Without its folder the target would test nothing: that is a failure.
      std::error_code error;
      if (dir.path().empty() || !fs::create_directory(fs::path(dir.path()) / "data", error)) std::abort();
    }
  };
  static const Scratch scratch;
  const fs::path previous = fs::current_path();
  // A new file each time: rewriting one in place (truncated to 0) makes
  // ext4 flush it to disk at every close.
  const std::string file = scratch.dir.path() + "/data/" + name;
  std::remove(file.c_str());
  if (!writeFile(file, std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  fs::current_path(scratch.dir.path());
  load(name);
  fs::current_path(previous);
}
