#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Files.h"
#include "ofRegularFile.h"

// What the reader takes is what read gives, up to the limit, whatever stat
// said of the size.
TEST(RegularFile, ReadsWhatIsThereUpToTheLimit) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  constexpr std::size_t kMB = std::size_t{1} << 20;
  const struct {
    std::size_t size, limit;
    const char* refusal;  // "" when the file is read whole
  } cases[] = {
      {0, 0, ""},
      {1, 0, "too large (over 0 bytes)"},
      {1, 1, ""},
      // Around the first buffer a file that says nothing of its size gets.
      {65535, 65536, ""},
      {65536, 65536, ""},
      {65537, 65536, "too large (over 65536 bytes)"},
      {200000, 200000, ""},
      {200000, 199999, "too large (over 199999 bytes)"},
      {kMB + 1, kMB, "too large (over 1 MB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
    std::string content(c.size, '\0');
    for (std::size_t i = 0; i < c.size; i++) content[i] = static_cast<char>(i * 131 % 251);
    const std::string path = dir.path() + "/file";
    ASSERT_TRUE(writeFile(path, content));
    std::vector<unsigned char> bytes{1, 2, 3};
    std::string why;
    const bool read = ofReadRegularFile(path, c.limit, bytes, why);
    if (*c.refusal == '\0') {
      ASSERT_TRUE(read) << why;
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(why, c.refusal);
      EXPECT_TRUE(bytes.empty());
    }
  }
}

// A file under /proc says it holds 0 bytes: it is read all the same, and
// the limit holds for it too.
TEST(RegularFile, FileThatSaysItIsEmpty) {
  struct stat info {};
  ASSERT_EQ(stat("/proc/self/maps", &info), 0);
  ASSERT_TRUE(S_ISREG(info.st_mode));
  ASSERT_EQ(info.st_size, 0);
  std::vector<unsigned char> bytes;
  std::string why;
  ASSERT_TRUE(ofReadRegularFile("/proc/self/maps", std::size_t{1} << 20, bytes, why)) << why;
  const std::string maps(bytes.begin(), bytes.end());
  // The map names this test's own program, and ends with a whole line.
  EXPECT_NE(maps.find("bouncer_tests"), std::string::npos) << maps;
  ASSERT_GT(maps.size(), 100u);
  EXPECT_EQ(maps.back(), '\n');

  EXPECT_FALSE(ofReadRegularFile("/proc/self/maps", 100, bytes, why));
  EXPECT_EQ(why, "too large (over 100 bytes)");
  EXPECT_TRUE(bytes.empty());
}
