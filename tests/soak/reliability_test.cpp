// Bad data files and a missing audio device: the program logs the error,
// goes on without that font or sound, and nothing crashes or leaks (the
// sanitizer build runs these too).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "BBang.h"
#include "Band.h"
#include "BBouncer.h"
#include "BString.h"
#include "BWall.h"
#include "Files.h"
#include "Rng.h"
#include "ScratchDir.h"
#include "SoundOutput.h"
#include "TManager.h"
#include "ofMath.h"
#include "ofSoundPlayerInternal.h"
#include "ofTrueTypeFont.h"

namespace {

// A copy of the project's data/ in a scratch folder, which is the working
// directory meanwhile; the program's console (standard error) goes to a file.
class Scene {
 public:
  Scene() {
    for (const char* name : {"verdana.ttf", "wall.wav", "string.wav"})
      writeFile(path(name), readFile(std::string(BOUNCER_DATA_DIR) + "/" + name));
    std::fflush(stderr);
    savedStderr = dup(2);
    FILE* log = std::fopen("console.txt", "w");
    dup2(fileno(log), 2);
    std::fclose(log);
  }

  ~Scene() {
    std::fflush(stderr);
    dup2(savedStderr, 2);
    close(savedStderr);
  }

  std::string path(const std::string& name) const { return "data/" + name; }

  std::string console() const {
    std::fflush(stderr);
    return readFile("console.txt");
  }

 private:
  ScratchDir scratch;
  int savedStderr = -1;
};

enum class Damage { Missing, Empty, Header, Garbage, OtherFormat, Folder, Pipe, HalfCut, Endless };

const char* damageName(Damage d) {
  switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Header: return "cut after 40 bytes";
    case Damage::Garbage: return "garbage";
    case Damage::OtherFormat: return "another format";
    case Damage::Folder: return "a folder";
    case Damage::Pipe: return "a named pipe";
    case Damage::HalfCut: return "cut in half";
    case Damage::Endless: return "8.6 G values to decode";
  }
  return "";
}

void damage(const Scene& scene, const std::string& name, Damage how) {
  const std::string file = scene.path(name);
  std::string bytes = readFile(file);
  switch (how) {
    case Damage::Missing: std::remove(file.c_str()); break;
    case Damage::Empty: writeFile(file, {}); break;
    case Damage::Header:
      bytes.resize(40);
      writeFile(file, bytes);
      break;
    case Damage::Garbage: {
      soak::Rng rng(7);
      for (char& c : bytes) c = static_cast<char>(rng.below(256));
      writeFile(file, bytes);
      break;
    }
    case Damage::OtherFormat: {
      // The font where a sample belongs, a sample where the font belongs.
      const std::string other = name == "verdana.ttf" ? "wall.wav" : "verdana.ttf";
      writeFile(file, readFile(scene.path(other)));
      break;
    }
    case Damage::Folder:
      std::remove(file.c_str());
      mkdir(file.c_str(), 0755);
      break;
    case Damage::Pipe:
      std::remove(file.c_str());
      mkfifo(file.c_str(), 0644);
      break;
    case Damage::HalfCut:
      bytes.resize(bytes.size() / 2);
      writeFile(file, bytes);
      break;
    case Damage::Endless:
      // 16-bit, 256 channels, unknown length, on a hole of 2^25 frames.
      writeFile(file, readFile(std::string(BOUNCER_FIXTURE_DIR) + "/sound/unknown-length-256-channels.au"));
      truncate(file.c_str(), 24 + (off_t(256 * 2) << 25));
      break;
  }
}

// Plays the program as a user would: menus, a bang firing through a string
// onto a wall, "CLEAR", and the exit hook. Records what it saw.
struct Play {
  bool menuFontLoaded = true;
  int menusOpened = 0;
  bool wallSampleLoaded = false;
  bool stringSampleLoaded = false;
  int maxWallVoices = 0;
  int maxStringVoices = 0;
  bool ballsMet = false;
  std::size_t objects = 0;
  std::size_t handlesAfterClear = 99;

  void run() {
    HeadlessApp run;
    // Every frame with its frame's worth of sound.
    Pointer pointer([&run] {
      run.window.frame();
      mixOneFrameOfSound();
    });
    const TManager& table = *run.app->manager;
    // A choice from the menu of a hold at (x, y), shown for a frame.
    auto choose = [&](int x, int y, MenuType type) {
      pointer.holdAndChoose(x, y, type);
      // Until the next update the chosen menu is still listed.
      menusOpened += static_cast<int>(table.menus.size());
      if (!table.menus.empty()) menuFontLoaded = menuFontLoaded && table.menus.back()->font.isLoaded();
      pointer.frames(1);
    };
    BBouncer* bouncer = run.app->bouncer;
    choose(300, 400, MenuBang);    // balls to the right
    choose(500, 300, MenuString);  // across their path
    choose(700, 300, MenuWall);    // across their path
    objects = bouncer->bangs.size() + bouncer->walls.size() + bouncer->strings.size();
    if (objects != 3) return;
    wallSampleLoaded = bouncer->walls[0]->sound->isLoaded();
    stringSampleLoaded = bouncer->strings[0]->sound->isLoaded();
    for (int i = 0; i < 300; i++) {
      pointer.frames(1);
      maxWallVoices = std::max(maxWallVoices, ofSoundGetVoiceCount(*bouncer->walls[0]->sound));
      maxStringVoices = std::max(maxStringVoices, ofSoundGetVoiceCount(*bouncer->strings[0]->sound));
      ballsMet = ballsMet || !bouncer->bangs[0]->rings.empty();
    }
    choose(kBandWidth / 2, 500, MenuClear);
    handlesAfterClear = run.app->manager->tangibles.size();
  }

  // The menus built the bang, string and wall, the balls met them, and
  // "CLEAR" emptied the table.
  void expectPlayedThrough() const {
    ASSERT_EQ(objects, 3u);
    EXPECT_TRUE(ballsMet);
    EXPECT_EQ(handlesAfterClear, 0u);
  }
};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// The start of the reason a damaged sample's load error gives.
std::string sampleReason(Damage how) {
  switch (how) {
    case Damage::Missing: return "not found\n";
    case Damage::Folder:
    case Damage::Pipe: return "not a regular file\n";
    case Damage::Endless: return "too long (over 16777216 values across its channels)\n";
    default: return "not a sound file libsndfile can read (";
  }
}

struct BadFile {
  const char* name;
  Damage how;
};

// A test name from free text: every character but letters and digits
// becomes '_'.
std::string testName(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name << ", " << damageName(file.how); }

std::string caseName(const ::testing::TestParamInfo<BadFile>& info) {
  return testName(std::string(info.param.name) + "_" + damageName(info.param.how));
}

class BadData : public ::testing::TestWithParam<BadFile> {};

// The damaged file cannot be used: its error is logged, the program goes on
// without it, and the other files serve as usual.
TEST_P(BadData, GoesOnWithoutIt) {
  const BadFile bad = GetParam();
  const std::string name = bad.name;
  Scene scene;
  damage(scene, name, bad.how);
  Play play;
  alarm(120);  // a load that blocks (on the pipe) ends the run, not hangs it
  play.run();
  alarm(0);
  const std::string console = scene.console();
  SCOPED_TRACE("console:\n" + console);

  ASSERT_EQ(play.objects, 3u) << "the menus did not build the bang, string and wall";
  EXPECT_TRUE(play.ballsMet) << "the balls never hit the wall or the string";
  EXPECT_EQ(play.handlesAfterClear, 0u) << "\"CLEAR\" left handles on the table";

  const bool font = name == "verdana.ttf", wall = name == "wall.wav", text = name == "string.wav";
  EXPECT_EQ(play.menuFontLoaded, !font);
  EXPECT_EQ(play.wallSampleLoaded, !wall);
  EXPECT_EQ(play.stringSampleLoaded, !text);
  if (wall) {
    EXPECT_EQ(play.maxWallVoices, 0);
  } else {
    EXPECT_GT(play.maxWallVoices, 0) << "a good wall sample never knocked";
  }
  if (text) {
    EXPECT_EQ(play.maxStringVoices, 0);
  } else {
    EXPECT_EQ(play.maxStringVoices, 1) << "a good string sample did not loop on one voice";
  }

  // The throw-away wall at start-up and the placed wall each report wall.wav,
  // with the reason.
  EXPECT_EQ(count(console, "OF_ERROR: ofSoundPlayer: Could not load sound file data/wall.wav"), wall ? 2 : 0);
  EXPECT_EQ(count(console, "OF_ERROR: ofSoundPlayer: Could not load sound file data/string.wav"), text ? 1 : 0);
  if (wall || text) {
    EXPECT_EQ(count(console, "Could not load sound file data/" + name + ": " + sampleReason(bad.how)), wall ? 2 : 1);
  }
  // Each menu that could not load its font says so, and why, once.
  EXPECT_EQ(count(console, "OF_ERROR: ofTrueTypeFont: Could not load font data/verdana.ttf: "),
            font ? play.menusOpened : 0);
  // A menu without its font reports each label it could not draw.
  const int unlabelled = count(console, "OF_ERROR: ofTrueTypeFont::drawString: font not loaded");
  if (font) {
    EXPECT_GT(unlabelled, 0);
  } else {
    EXPECT_EQ(unlabelled, 0);
  }
  // Nothing else reaches the console.
  int lines = count(console, "\n");
  EXPECT_EQ(lines, count(console, "OF_ERROR: ")) << "lines other than the load errors";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadData,
    ::testing::Values(BadFile{"verdana.ttf", Damage::Missing}, BadFile{"verdana.ttf", Damage::Empty},
                      BadFile{"verdana.ttf", Damage::Header}, BadFile{"verdana.ttf", Damage::Garbage},
                      BadFile{"verdana.ttf", Damage::OtherFormat}, BadFile{"verdana.ttf", Damage::Folder},
                      BadFile{"verdana.ttf", Damage::Pipe},
                      BadFile{"wall.wav", Damage::Missing}, BadFile{"wall.wav", Damage::Empty},
                      BadFile{"wall.wav", Damage::Header}, BadFile{"wall.wav", Damage::Garbage},
                      BadFile{"wall.wav", Damage::OtherFormat}, BadFile{"wall.wav", Damage::Folder},
                      BadFile{"wall.wav", Damage::Pipe}, BadFile{"wall.wav", Damage::Endless},
                      BadFile{"string.wav", Damage::Missing}, BadFile{"string.wav", Damage::Empty},
                      BadFile{"string.wav", Damage::Header}, BadFile{"string.wav", Damage::Garbage},
                      BadFile{"string.wav", Damage::OtherFormat}, BadFile{"string.wav", Damage::Folder},
                      BadFile{"string.wav", Damage::Pipe}, BadFile{"string.wav", Damage::Endless}),
    caseName);

class HalfFile : public ::testing::TestWithParam<const char*> {};

// A file cut in half may still be readable (a sample's first half, a font
// whose glyphs all lie in the first half) or not: either way the program
// goes on, and a file it could not use is reported.
TEST_P(HalfFile, GoesOnEitherWay) {
  const std::string name = GetParam();
  Scene scene;
  damage(scene, name, Damage::HalfCut);
  Play play;
  play.run();
  const std::string console = scene.console();
  SCOPED_TRACE("console:\n" + console);
  ASSERT_NO_FATAL_FAILURE(play.expectPlayedThrough());
  if (name == "wall.wav") {
    EXPECT_EQ(count(console, "data/wall.wav") > 0, !play.wallSampleLoaded);
  } else if (name == "string.wav") {
    EXPECT_EQ(count(console, "data/string.wav") > 0, !play.stringSampleLoaded);
  } else {
    EXPECT_EQ(count(console, "font not loaded") > 0, !play.menuFontLoaded);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HalfFile, ::testing::Values("verdana.ttf", "wall.wav", "string.wav"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return testName(info.param); });

// The crafted files kept in tests/fixtures/font/ and sound/, among them every
// input that the fuzz targets found (tests/fixtures/README.md). Each is loaded
// through the program's loader as data/<its name>: it loads and is used, or
// it fails with the one logged line and a reason; nothing crashes, and the
// sanitizer build reports nothing. A file added to a folder is a new case.
struct Fixture {
  std::string kind;  // "font" or "sound", the folder
  std::string file;
};

void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.kind << "/" << fixture.file; }

std::vector<Fixture> fixtures() {
  std::vector<Fixture> found;
  for (const char* kind : {"font", "sound"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BOUNCER_FIXTURE_DIR) + "/" + kind, error))
      if (entry.is_regular_file()) found.push_back({kind, entry.path().filename().string()});
  }
  std::sort(found.begin(), found.end(),
            [](const Fixture& a, const Fixture& b) { return a.kind + "/" + a.file < b.kind + "/" + b.file; });
  return found;
}

class FixtureFile : public ::testing::TestWithParam<Fixture> {};

TEST_P(FixtureFile, LoadsOrSaysWhy) {
  const Fixture fixture = GetParam();
  Scene scene;
  writeFile(scene.path(fixture.file),
            readFile(std::string(BOUNCER_FIXTURE_DIR) + "/" + fixture.kind + "/" + fixture.file));
  bool loaded = false;
  std::string failure;
  if (fixture.kind == "font") {
    // As the menus load it, and with everything it can hold.
    for (bool full : {false, true}) {
      ofTrueTypeFont font;
      if (font.loadFont(fixture.file, 12, !full, full)) {
        loaded = true;
        font.stringWidth("CLEAR EXIT\n\xe9\xff");
        font.drawString("CLEAR", 10, 10);
      }
    }
    failure = "OF_ERROR: ofTrueTypeFont: Could not load font data/" + fixture.file + ": ";
  } else {
    ofSoundPlayer player;
    if (player.loadSound(fixture.file)) {
      loaded = true;
      player.setLoop(true);
      player.play();
      float out[4096];
      ofSoundRender(out, 4096);
    }
    failure = "OF_ERROR: ofSoundPlayer: Could not load sound file data/" + fixture.file + ": ";
  }
  const std::string console = scene.console();
  SCOPED_TRACE("console:\n" + console);
  // A load either works or is reported, with a reason, once a failed load;
  // nothing else reaches the console.
  const int failures = count(console, failure);
  EXPECT_EQ(count(console, "\n"), failures);
  const int loads = fixture.kind == "font" ? 2 : 1;
  if (loaded) {
    EXPECT_LT(failures, loads);
  } else {
    EXPECT_EQ(failures, loads) << "a failed load that said nothing";
    for (std::size_t at = console.find(failure); at != std::string::npos; at = console.find(failure, at + 1))
      EXPECT_NE(console[at + failure.size()], '\n') << "a failed load without its reason";
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureFile, ::testing::ValuesIn(fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           return testName(info.param.kind + "_" + info.param.file);
                         });

// Fonts built to strain the loader (tests/fixtures/font) and files far
// larger than a font, in place of the menus' font: the glyphs that fit are
// drawn, the rest is refused with its reason, and the program goes on.
struct HostileFont {
  const char* name;
  const char* fixture;       // a file of tests/fixtures/font, or
  std::uintmax_t sparseSize;  // a sparse file of zeros this large
  const char* reason;        // "" when the font loads
};

void PrintTo(const HostileFont& font, std::ostream* out) { *out << font.name; }

class HostileFonts : public ::testing::TestWithParam<HostileFont> {};

TEST_P(HostileFonts, LoadOrAreRefusedWithTheReason) {
  const HostileFont hostile = GetParam();
  Scene scene;
  const std::string font = scene.path("verdana.ttf");
  if (*hostile.fixture) {
    ASSERT_TRUE(writeFile(font, readFile(std::string(BOUNCER_FIXTURE_DIR) + "/font/" + hostile.fixture)));
  } else {
    ASSERT_TRUE(writeFile(font, ""));
    ASSERT_EQ(truncate(font.c_str(), static_cast<off_t>(hostile.sparseSize)), 0);
  }
  Play play;
  play.run();
  const std::string console = scene.console();
  SCOPED_TRACE("console:\n" + console);
  ASSERT_NO_FATAL_FAILURE(play.expectPlayedThrough());
  const bool loads = *hostile.reason == '\0';
  EXPECT_EQ(play.menuFontLoaded, loads);
  EXPECT_GT(play.menusOpened, 0);
  EXPECT_EQ(count(console, "OF_ERROR: ofTrueTypeFont: Could not load font data/verdana.ttf: " +
                               std::string(hostile.reason) + "\n"),
            loads ? 0 : play.menusOpened);
  if (loads) {
    EXPECT_EQ(console, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFonts,
    ::testing::Values(HostileFont{"wide_glyph", "wide.ttf", 0, ""}, HostileFont{"tall_glyph", "tall.ttf", 0, ""},
                      HostileFont{"glyphs_over_the_atlas", "huge.ttf", 0,
                                  "the glyphs at 12 points do not fit in a 4096x4096 atlas"},
                      HostileFont{"a_gigapixel_glyph", "giant.ttf", 0,
                                  "glyph 97 is too large (32767x32767 pixels, more than 1024 on a side)"},
                      HostileFont{"one_byte_over_64_MB", "", (std::uintmax_t{64} << 20) + 1,
                                  "too large (over 64 MB)"},
                      HostileFont{"a_terabyte", "", std::uintmax_t{1} << 40, "too large (over 64 MB)"}),
    [](const ::testing::TestParamInfo<HostileFont>& info) { return std::string(info.param.name); });


// The folders are where the cases come from: finding none would test nothing.
TEST(FixtureFolders, HoldFontsAndSounds) {
  const std::vector<Fixture> all = fixtures();
  for (const char* kind : {"font", "sound"})
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Fixture& f) { return f.kind == kind; }))
        << "no file in " << BOUNCER_FIXTURE_DIR << "/" << kind;
}

// No audio device: one warning, then the program plays on in silence, and
// every sample is still read (a bad one still reported).
TEST(NoAudioDevice, RunsSilentAndWarnsOnce) {
  Scene scene;
  damage(scene, "string.wav", Damage::Missing);
  ofSoundSetOutputDevice("no such audio device");
  Play play;
  play.run();
  ofSoundSetRenderedOutput(kTestSampleRate);
  const std::string console = scene.console();
  SCOPED_TRACE("console:\n" + console);
  ASSERT_EQ(play.objects, 3u);
  EXPECT_TRUE(play.ballsMet);
  EXPECT_EQ(play.maxWallVoices, 0);
  EXPECT_EQ(play.maxStringVoices, 0);
  EXPECT_TRUE(play.wallSampleLoaded) << "the sample is read even without a device";
  EXPECT_EQ(count(console, "OF_WARNING: "), 1);
  EXPECT_EQ(count(console, "audio device"), 1);
  EXPECT_EQ(count(console, "OF_ERROR: ofSoundPlayer: Could not load sound file data/string.wav"), 1);
}

}  // namespace
