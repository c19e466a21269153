#include "ofRegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {
// Why a file could not be opened, examined or read, from errno.
std::string reasonFor(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "not found";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENXIO:  // a socket, or a device with nothing behind it
    case ENODEV:
      return "not a regular file";
    default: {
      std::string words = std::strerror(error);
      if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
      return words;
    }
  }
}
}  // namespace

ofRegularFile::~ofRegularFile() {
  if (descriptor >= 0) ::close(descriptor);
}

bool ofRegularFile::open(const std::string& path, std::string& whyNot) {
  if (::stat(path.c_str(), &status) != 0) {
    whyNot = reasonFor(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    whyNot = "not a regular file";
    return false;
  }
  descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0 || fstat(descriptor, &status) != 0) {
    whyNot = reasonFor(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    whyNot = "not a regular file";
    return false;
  }
  return true;
}

bool ofReadRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& whyNot) {
  bytes.clear();
  ofRegularFile file;
  if (!file.open(path, whyNot)) return false;
  // The size is a first guess: the file is read to its end, whatever that is.
  bytes.resize(file.info().st_size > 0 ? static_cast<size_t>(file.info().st_size) : 0);
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(filled + 65536);
    const ssize_t n = ::read(file.fd(), bytes.data() + filled, bytes.size() - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      whyNot = reasonFor(errno);
      bytes.clear();
      return false;
    }
    filled += static_cast<size_t>(n);
  }
  bytes.resize(filled);
  return true;
}
