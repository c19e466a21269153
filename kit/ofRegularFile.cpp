#include "ofRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "";
}

std::string openFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "not found";
    case EACCES:
    case EPERM:
      return "no permission to read it";
    case ENXIO:  // a socket, or a device with nothing behind it
      return "not a regular file";
    default:
      return std::string("could not open it (") + std::strerror(error) + ")";
  }
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};
}  // namespace

bool ofReadRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& whyNot) {
  bytes.clear();
  Fd file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    whyNot = openFailure(errno);
    return false;
  }
  struct stat info;
  if (fstat(file.fd, &info) != 0) {
    whyNot = std::string("could not examine it (") + std::strerror(errno) + ")";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    const std::string kind = kindOf(info.st_mode);
    whyNot = kind.empty() ? "not a regular file" : "not a regular file (" + kind + ")";
    return false;
  }
  // The size is a first guess: the file is read to its end, whatever that is.
  bytes.resize(info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0);
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(filled + 65536);
    const ssize_t n = read(file.fd, bytes.data() + filled, bytes.size() - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      whyNot = std::string("could not read it (") + std::strerror(errno) + ")";
      bytes.clear();
      return false;
    }
    filled += static_cast<size_t>(n);
  }
  bytes.resize(filled);
  return true;
}
