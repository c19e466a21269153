#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

// Data files are read only when they are regular files: a folder, named
// pipe, device or socket in a file's place is refused without being waited
// on or read. The path is checked with stat, opened without blocking and
// checked again with fstat, so a file swapped in between is caught too.
// Reasons are in words a user can act on: "not found", "not a regular file",
// "permission denied", "too large (over 64 MB)", "out of memory", or the
// system's own words for anything else.

// An open regular file: its descriptor, closed with the object, and what
// fstat said of it.
class ofRegularFile {
 public:
  ofRegularFile() = default;
  ~ofRegularFile();
  ofRegularFile(const ofRegularFile&) = delete;
  ofRegularFile& operator=(const ofRegularFile&) = delete;

  // False, with the reason in `whyNot`, when the path is not a regular file
  // that can be opened for reading.
  bool open(const std::string& path, std::string& whyNot);
  int fd() const { return descriptor; }
  const struct stat& info() const { return status; }

 private:
  int descriptor = -1;
  struct stat status {};
};

// The whole regular file at `path` into `bytes`, read to its end whatever
// stat says of its size (a file under /proc says 0 and has content); false,
// with `bytes` empty and the reason in `whyNot`, when it cannot be read or
// holds more than `maxBytes`. Memory is taken as the bytes come, never more
// than one byte over `maxBytes`.
bool ofReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                       std::string& whyNot);
