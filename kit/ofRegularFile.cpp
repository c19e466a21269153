#include "ofRegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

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

// "64 MB" for whole megabytes, else "N bytes".
std::string sizeInWords(std::size_t bytes) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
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

bool ofReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                       std::string& whyNot) {
  bytes.clear();
  ofRegularFile file;
  if (!file.open(path, whyNot)) return false;
  // The size stat gives is a first guess only: the bytes that read returns
  // are what count, and one byte past maxBytes is enough to refuse the file.
  const std::size_t limit = maxBytes + 1;
  const off_t guess = file.info().st_size;
  // Room for the guess and for the read that finds the end.
  std::size_t room = std::min<std::size_t>(limit, 65536);
  if (guess > 0) room = static_cast<std::uintmax_t>(guess) < maxBytes ? static_cast<std::size_t>(guess) + 1 : limit;
  auto refuse = [&](std::string why) {
    whyNot = std::move(why);
    std::vector<unsigned char>().swap(bytes);
    return false;
  };
  std::size_t filled = 0;
  try {
    bytes.resize(room);
    for (;;) {
      if (filled == bytes.size()) {
        if (filled >= limit) return refuse("too large (over " + sizeInWords(maxBytes) + ")");
        bytes.resize(std::min(limit, std::max<std::size_t>(2 * filled, 65536)));
      }
      const ssize_t n = ::read(file.fd(), bytes.data() + filled, bytes.size() - filled);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return refuse(reasonFor(errno));
      }
      filled += static_cast<std::size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    return refuse("out of memory");
  }
  bytes.resize(filled);
  return true;
}
