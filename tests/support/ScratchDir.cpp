/*
 * Moves the process into a fresh TempDir with a data/ subfolder and remembers the old working
 * directory. The destructor restores that directory first, and the TempDir member removes the
 * folder afterwards.
 */
#include "ScratchDir.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  if (dir.path().empty()) throw std::runtime_error("cannot make a scratch directory");
  // Read before the change of directory, so copyFrom resolves its source against the original
  // directory.
  previous = fs::current_path().string();
  fs::create_directory(fs::path(dir.path()) / "data");
  fs::current_path(dir.path());
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  fs::current_path(previous, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  writeFile((fs::path(dir.path()) / "data" / name).string(), bytes);
}

void ScratchDir::copyFrom(const std::string& originalPath, const std::string& name) const {
  fs::copy_file(fs::path(previous) / originalPath, fs::path(dir.path()) / "data" / name,
                fs::copy_options::overwrite_existing);
}
