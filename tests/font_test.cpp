#include <GL/gl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "AppHarness.h"
#include "Files.h"
#include "GlCanvas.h"
#include "ScratchDir.h"
#include "ofGraphics.h"
#include "ofTrueTypeFont.h"

namespace {
// The box around the pixels that differ from white.
struct Ink {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  int pixels = 0;
  int partial = 0;  // pixels neither white nor full colour: anti-aliasing
  int maxDarkness = 0;
};

Ink inkOf(const ofFramePixels& f) {
  Ink ink;
  for (int y = 0; y < f.height; y++) {
    for (int x = 0; x < f.width; x++) {
      int d = darkness(f, x, y);
      if (d < 8) continue;
      ink.pixels++;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ink.maxDarkness = std::max(ink.maxDarkness, d);
    }
  }
  return ink;
}

// Loads under a deadline, so that a load that blocks fails the test instead
// of hanging it; a load stuck on a named pipe is set free by opening and
// closing the pipe's other end.
bool loadWithin(ofTrueTypeFont& font, const std::string& name, bool antialiased = true) {
  auto load =
      std::async(std::launch::async, [&] { return font.loadFont(name, 12, antialiased, false, false); });
  if (load.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    ADD_FAILURE() << "loading data/" << name << " blocked";
    const int writer = open(("data/" + name).c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  return load.get();
}
}  // namespace

// Metrics come from the file alone: the headless window has no GL context.
TEST(Font, MeasuresWithoutGLContext) {
  HeadlessApp run;
  ofTrueTypeFont font;
  ASSERT_TRUE(font.loadFont("verdana.ttf", 12, true, false, false));
  EXPECT_TRUE(font.isLoaded());
  EXPECT_EQ(font.stringWidth(""), 0);
  const float bang = font.stringWidth("bang");
  // 12 points at 96 dpi is a 16-pixel em; four lower-case letters.
  EXPECT_GT(bang, 25);
  EXPECT_LT(bang, 55);
  EXPECT_GT(font.stringWidth("string"), font.stringWidth("wall"));
  EXPECT_GT(font.getLineHeight(), 15);

  ofTrueTypeFont large;
  ASSERT_TRUE(large.loadFont("verdana.ttf", 24));
  EXPECT_NEAR(large.stringWidth("bang"), 2 * bang, 0.1 * bang);

  // Outside the basic set: nothing; the full set adds Latin-1 (e acute).
  EXPECT_EQ(font.stringWidth("\xe9"), 0);
  ofTrueTypeFont full;
  ASSERT_TRUE(full.loadFont("verdana.ttf", 12, true, true, false));
  EXPECT_GT(full.stringWidth("\xe9"), 5);
  ofTrueTypeFont mono;
  ASSERT_TRUE(mono.loadFont("verdana.ttf", 12, false, false, false));
  EXPECT_NEAR(mono.stringWidth("bang"), bang, 4);

  testing::internal::CaptureStderr();
  font.drawString("bang", 100, 100);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Each file that cannot be a font is refused with one error line that says
// why; the load never waits on anything but a regular file.
TEST(Font, UnreadableFilesLeaveFontUnloadedAndSayWhy) {
  HeadlessApp run;
  ScratchDir dir;
  const std::string real = readFile(dir.original() + "/data/verdana.ttf");
  ASSERT_GT(real.size(), 10000u);
  dir.write("empty.ttf", "");
  dir.write("garbage.ttf", std::string(4096, '\x5a'));
  dir.write("truncated.ttf", real.substr(0, 2048));
  dir.write("headonly.ttf", real.substr(0, 12));
  dir.copyFrom("docs/screenshot.png", "picture.ttf");
  dir.copyFrom("data/wall.wav", "sample.ttf");
  std::filesystem::create_directory("data/folder.ttf");
  ASSERT_EQ(mkfifo("data/fifo.ttf", 0644), 0);
  std::filesystem::create_symlink("/dev/null", "data/device.ttf");
  // A file under /proc says it holds 0 bytes, and has content.
  std::filesystem::create_symlink("/proc/self/maps", "data/proc.ttf");
  // Sparse files of zeros: the largest file read, one byte more, a terabyte.
  const std::pair<const char*, std::uintmax_t> sparse[] = {
      {"cap.ttf", std::uintmax_t{64} << 20}, {"overcap.ttf", (std::uintmax_t{64} << 20) + 1},
      {"terabyte.ttf", std::uintmax_t{1} << 40}};
  for (const auto& [name, size] : sparse) {
    dir.write(name, "");
    std::filesystem::resize_file(std::string("data/") + name, size);
  }
  dir.copyFrom("tests/fixtures/font/huge.ttf", "huge.ttf");
  dir.copyFrom("tests/fixtures/font/giant.ttf", "giant.ttf");
  dir.copyFrom("data/verdana.ttf", "good.ttf");

  const std::string unreadable = "not a font FreeType can read (";
  const struct {
    const char* name;
    std::string reason;  // the whole reason, or how it begins when it ends in "("
    bool antialiased = true;
  } cases[] = {
      {"missing.ttf", "not found"},
      {"folder.ttf", "not a regular file"},
      {"fifo.ttf", "not a regular file"},
      {"device.ttf", "not a regular file"},
      {"empty.ttf", "the file is empty"},
      {"garbage.ttf", unreadable + "unknown file format)"},
      {"picture.ttf", unreadable + "unknown file format)"},
      {"sample.ttf", unreadable + "unknown file format)"},
      {"truncated.ttf", unreadable},
      {"headonly.ttf", unreadable},
      {"proc.ttf", unreadable + "unknown file format)"},
      {"cap.ttf", unreadable + "unknown file format)"},
      {"overcap.ttf", "too large (over 64 MB)"},
      {"terabyte.ttf", "too large (over 64 MB)"},
      {"huge.ttf", "the glyphs at 12 points do not fit in a 4096x4096 atlas"},
      // Refused from its outline, before a gigabyte of it is rendered.
      {"giant.ttf", "glyph 97 is too large (32767x32767 pixels, more than 1024 on a side)"},
      {"giant.ttf", "glyph 97 is too large (32767x32767 pixels, more than 1024 on a side)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.antialiased ? "" : ", monochrome"));
    ofTrueTypeFont font;
    // A font that loaded before is unloaded by a failed load.
    ASSERT_TRUE(font.loadFont("good.ttf", 12));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadWithin(font, c.name, c.antialiased));
    const std::string loadLog = testing::internal::GetCapturedStderr();
    const std::string line = "OF_ERROR: ofTrueTypeFont: Could not load font data/" + std::string(c.name) + ": ";
    if (c.reason.back() == '(') {
      // FreeType's own words for what is wrong, never a bare code.
      EXPECT_EQ(loadLog.rfind(line + c.reason, 0), 0u) << loadLog;
      EXPECT_EQ(loadLog.find("FreeType error "), std::string::npos) << loadLog;
      EXPECT_EQ(loadLog.substr(loadLog.size() - 2), ")\n") << loadLog;
    } else {
      EXPECT_EQ(loadLog, line + c.reason + "\n");
    }
    EXPECT_EQ(std::count(loadLog.begin(), loadLog.end(), '\n'), 1) << loadLog;
    EXPECT_FALSE(font.isLoaded());
    EXPECT_EQ(font.stringWidth("bang"), 0);
    // Drawing reports the missing font as before.
    testing::internal::CaptureStderr();
    font.drawString("bang", 100, 100);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "OF_ERROR: ofTrueTypeFont::drawString: font not loaded, \"bang\" not drawn\n");
  }

  // A font that loads says nothing.
  ofTrueTypeFont font;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(font.loadFont("good.ttf", 12));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

class FontPicture : public testing::Test {
 protected:
  GlutApp run;
  ofTrueTypeFont font;
};

TEST_F(FontPicture, GlyphsSitOnTheBaselineInTheCurrentColour) {
  ASSERT_TRUE(font.loadFont("verdana.ttf", 12, true, false, false));
  const float width = font.stringWidth("Hg");
  ofFramePixels f = renderCanvas([&] {
    ofSetColor(255, 0, 0);
    font.drawString("Hg", 100, 200);
  });
  Ink ink = inkOf(f);
  ASSERT_GT(ink.pixels, 30);
  EXPECT_GE(ink.left, 99);
  EXPECT_LE(ink.left, 103);
  EXPECT_LE(ink.right, 100 + width);
  // The capital stands about 12 pixels above the baseline, g hangs below it.
  EXPECT_GE(ink.top, 200 - 14);
  EXPECT_LE(ink.top, 200 - 10);
  EXPECT_GT(ink.bottom, 201);
  EXPECT_LE(ink.bottom, 200 + 6);

  // The stem of the H is solid red; its edges are blended.
  int red = 0, partial = 0;
  for (int y = ink.top; y <= ink.bottom; y++) {
    for (int x = ink.left; x <= ink.right; x++) {
      Rgb c = pixelAt(f, x, y);
      if (c.r > 240 && c.g < 30 && c.b < 30) red++;
      if (c.r > 240 && c.g > 40 && c.g < 215) partial++;
      EXPECT_GT(c.r, 240) << "at " << x << "," << y;
    }
  }
  EXPECT_GT(red, 15);
  EXPECT_GT(partial, 3);
}

TEST_F(FontPicture, TextIsAlphaBlendedAndStateRestored) {
  ASSERT_TRUE(font.loadFont("verdana.ttf", 12));
  ofDisableAlphaBlending();
  ofFramePixels f = renderCanvas([&] {
    ofSetColor(0, 0, 0, 100);
    font.drawString("HHHH", 100, 200);
  });
  Ink ink = inkOf(f);
  ASSERT_GT(ink.pixels, 30);
  // Black at alpha 100/255 over white.
  EXPECT_NEAR(ink.maxDarkness, 100, 8);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  // Shapes drawn after the text are untextured.
  f = renderCanvas([&] {
    font.drawString("H", 100, 200);
    ofSetColor(0, 0, 0);
    ofFill();
    ofRect(300, 300, 20, 20);
  });
  EXPECT_EQ(darkness(f, 310, 310), 255);
}

TEST_F(FontPicture, UnloadedFontDrawsNothing) {
  {
    ScratchDir dir;
    EXPECT_FALSE(font.loadFont("verdana.ttf", 12));
  }
  testing::internal::CaptureStderr();
  ofFramePixels f = renderCanvas([&] {
    ofSetColor(0, 0, 0);
    font.drawString("bang", 100, 200);
  });
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(inkOf(f).pixels, 0);
  EXPECT_NE(log.find("OF_ERROR: "), std::string::npos);
}

// Fonts built and drawn one after another, as each menu does, each with its
// own texture.
TEST_F(FontPicture, EachFontDrawsWithItsOwnGlyphs) {
  ofTrueTypeFont* small = new ofTrueTypeFont;
  ASSERT_TRUE(small->loadFont("verdana.ttf", 12));
  ASSERT_TRUE(font.loadFont("verdana.ttf", 24));
  ofFramePixels f = renderCanvas([&] {
    ofSetColor(0, 0, 0);
    small->drawString("H", 100, 200);
    font.drawString("H", 300, 200);
  });
  delete small;
  ofFramePixels g = renderCanvas([&] {
    ofSetColor(0, 0, 0);
    font.drawString("H", 300, 200);
  });
  auto heightAt = [](const ofFramePixels& p, int x0, int x1) {
    int top = 1 << 30, bottom = -1;
    for (int y = 150; y < 210; y++)
      for (int x = x0; x < x1; x++)
        if (darkness(p, x, y) > 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return bottom - top + 1;
  };
  const int smallH = heightAt(f, 90, 140);
  const int largeH = heightAt(f, 290, 360);
  EXPECT_NEAR(smallH, 12, 2);
  EXPECT_NEAR(largeH, 2 * smallH, 2);
  EXPECT_EQ(heightAt(g, 290, 360), largeH);
}

// Glyphs as large as a font may have (tests/fixtures/font: one unit is one
// pixel at 12 points) draw whole, where they belong, and leave the other
// glyphs as they are: every pixel in the boxes is ink, every other pixel is
// white.
TEST_F(FontPicture, LargeGlyphsDrawWhole) {
  struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
  };
  const struct {
    const char* font;
    const char* text;
    int x, y;
    std::vector<Box> ink;
  } cases[] = {
      // 'H' a 12-pixel square; 'W' 1024 pixels wide, a block at each end.
      {"wide.ttf", "HW", 100, 500, {{100, 488, 112, 500}, {116, 483, 148, 500}, {1108, 483, 1140, 500}}},
      {"wide.ttf", "WH", 100, 500, {{100, 483, 132, 500}, {1092, 483, 1124, 500}, {1140, 488, 1152, 500}}},
      // 'I' 1000 pixels high, a block at each end.
      {"tall.ttf", "HI", 100, 1010, {{100, 998, 112, 1010}, {116, 994, 132, 1010}, {116, 10, 132, 26}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " \"" + c.text + "\"");
    ScratchDir dir;
    dir.copyFrom(std::string("tests/fixtures/font/") + c.font, c.font);
    ofTrueTypeFont large;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(large.loadFont(c.font, 12));
    ofFramePixels f = renderCanvas([&] {
      ofSetColor(0, 0, 0);
      large.drawString(c.text, static_cast<float>(c.x), static_cast<float>(c.y));
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    int wrong = 0;
    for (int y = 0; y < f.height; y++) {
      for (int x = 0; x < f.width; x++) {
        const bool inside = std::any_of(c.ink.begin(), c.ink.end(), [&](const Box& b) {
          return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
        });
        const int d = darkness(f, x, y);
        if (inside ? d > 247 : d < 8) continue;
        if (++wrong <= 5) ADD_FAILURE() << "darkness " << d << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}
