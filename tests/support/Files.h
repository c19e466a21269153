#pragma once
// Whole files in and out, and a temporary folder that goes with everything in
// it.
#include <string>

// The file's bytes; "" when it cannot be read.
std::string readFile(const std::string& path);
// Replaces the file with the given bytes; false when it cannot be written.
bool writeFile(const std::string& path, const std::string& bytes);

// A fresh folder under $TMPDIR (or /tmp), removed with its contents by the
// destructor. path() is "" when the folder could not be made.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return dir; }

 private:
  std::string dir;
};
