#pragma once
// A fresh working directory with an empty data/ folder, for tests of what the
// program reads from data/. The previous working directory comes back, and
// the folder goes, with the object.
#include <string>

#include "Files.h"

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Writes data/<name> with the given bytes.
  void write(const std::string& name, const std::string& bytes) const;
  // Copies a file of the original working directory to data/<name>.
  void copyFrom(const std::string& originalPath, const std::string& name) const;
  const std::string& original() const { return previous; }

 private:
  TempDir dir;
  std::string previous;
};
