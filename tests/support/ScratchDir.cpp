#include "ScratchDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  previous = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "bouncer-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
  path = pattern;
  fs::create_directory(fs::path(path) / "data");
  fs::current_path(path);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  fs::current_path(previous, ignored);
  fs::remove_all(path, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(fs::path(path) / "data" / name, std::ios::binary);
  out << bytes;
}

void ScratchDir::copyFrom(const std::string& originalPath, const std::string& name) const {
  fs::copy_file(fs::path(previous) / originalPath, fs::path(path) / "data" / name,
                fs::copy_options::overwrite_existing);
}
