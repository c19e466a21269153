// What the real program plays, captured by OpenAL Soft's wave writer: silence
// at rest, a short knock when a ball hits a wall, a string's tone that swells
// when a ball crosses it and dies away.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <thread>

#include "RealProgram.h"

using namespace e2e;
using std::chrono::seconds;

namespace {

constexpr double kWindow = 0.01;   // envelope step, seconds
constexpr double kQuiet = 0.0005;  // RMS below this is silence

struct Burst {
  double start = 0, end = 0;  // seconds into the capture
  double peak = 0;            // highest RMS of a window
  size_t peakWindow = 0;
};

// Stretches of sound separated by at least `gap` seconds of silence.
std::vector<Burst> bursts(const std::vector<double>& env, double gap) {
  std::vector<Burst> out;
  const size_t gapWindows = static_cast<size_t>(gap / kWindow);
  size_t quietRun = gapWindows;
  for (size_t i = 0; i < env.size(); i++) {
    if (env[i] < kQuiet) {
      quietRun++;
      continue;
    }
    if (quietRun >= gapWindows || out.empty()) out.push_back({i * kWindow, 0, 0, i});
    quietRun = 0;
    Burst& b = out.back();
    b.end = (i + 1) * kWindow;
    if (env[i] > b.peak) {
      b.peak = env[i];
      b.peakWindow = i;
    }
  }
  return out;
}

// Windows where the sound rises sharply: far louder in the next 0.1 s than
// on average in the 0.2 s before; at least 0.5 s apart.
std::vector<size_t> onsets(const std::vector<double>& env) {
  std::vector<size_t> out;
  for (size_t i = 0; i + 10 < env.size(); i++) {
    if (!out.empty() && i - out.back() < 50) continue;
    double before = 0, after = 0;
    for (size_t k = i >= 20 ? i - 20 : 0; k < i; k++) before += env[k] / 20;
    for (size_t k = i; k < i + 10; k++) after = std::max(after, env[k]);
    if (after > 4 * before + 0.002 && env[i] > 2 * before + kQuiet) out.push_back(i);
  }
  return out;
}

std::string describe(const std::vector<Burst>& list) {
  std::ostringstream text;
  for (const Burst& b : list) text << "[" << b.start << " s to " << b.end << " s, peak " << b.peak << "] ";
  return text.str();
}

// How periodic the sound is around `at` seconds: the highest normalised
// autocorrelation for a period between 1 and 20 ms.
double periodicity(const Sound& sound, double at) {
  const size_t n = static_cast<size_t>(0.05 * sound.rate);
  const size_t start = static_cast<size_t>(at * sound.rate);
  if (start + n + sound.rate / 50 > sound.samples.size()) return 0;
  auto corr = [&](size_t lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = start; i < start + n; i++) {
      xy += double(sound.samples[i]) * sound.samples[i + lag];
      xx += double(sound.samples[i]) * sound.samples[i];
      yy += double(sound.samples[i + lag]) * sound.samples[i + lag];
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
  };
  double best = 0;
  for (size_t lag = sound.rate / 1000; lag <= static_cast<size_t>(sound.rate / 50); lag++)
    best = std::max(best, corr(lag));
  return best;
}

}  // namespace

TEST_F(RealProgram, SilentAtRestWithAWallAndAStringOnTheTable) {
  ASSERT_TRUE(run.choose("wall", {800, 300}));
  ASSERT_TRUE(run.choose("string", {500, 300}));
  ASSERT_TRUE(run.waitToSee([](const Picture& pic) {
    return wallBar(pic, {800, 300}) && stringLine(pic, {500, 300});
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  run.pressEscape();
  ASSERT_EQ(run.exitStatus(), 0);
  Sound sound;
  ASSERT_TRUE(run.sound(sound)) << "no sound was captured";
  EXPECT_GT(sound.seconds(), 1.5) << "the sound system did not run from start-up to the end";
  EXPECT_EQ(sound.peak(), 0.0f);
}

TEST_F(RealProgram, EachBallThatHitsAWallKnocksOnceAndEscapeEndsThePlayingProgram) {
  const Point wall{605, 200}, body{300, 300};
  ASSERT_TRUE(run.choose("wall", wall));
  ASSERT_TRUE(run.choose("bang", body));
  ASSERT_TRUE(run.waitToSee([&](const Picture& pic) { return wallBar(pic, wall) && handleAt(pic, body); }));
  const Picture before = run.last;
  // Rings of two hits seen at x = 590, where the balls turn in front of the
  // bar (a ring shows for a third of a second, a beat is 101 frames).
  int hits = 0;
  auto lastRing = std::chrono::steady_clock::now() - seconds(10);
  ASSERT_TRUE(run.waitToSee(
      [&](const Picture& pic) {
        if (!ringAround(pic, {590, 300}, before)) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastRing > std::chrono::milliseconds(800)) hits++;
        lastRing = now;
        return hits >= 2;
      },
      seconds(40)))
      << "fewer than two hits seen on the wall";
  run.pressEscape();
  ASSERT_EQ(run.exitStatus(), 0);
  Sound sound;
  ASSERT_TRUE(run.sound(sound)) << "no sound was captured";
  const auto knocks = bursts(sound.envelope(kWindow), 0.3);
  ASSERT_GE(knocks.size(), 2u) << describe(knocks);
  // Silence until the first ball reaches the wall, more than a beat after
  // the bang was placed.
  EXPECT_GT(knocks[0].start, 1.0) << describe(knocks);
  for (const Burst& k : knocks) {
    EXPECT_LT(k.end - k.start, 0.6) << "not a short knock: " << describe(knocks);
    EXPECT_GT(k.peak, 0.01) << "a knock too faint to hear: " << describe(knocks);
  }
  // One knock a beat: about 101 frames apart.
  for (size_t i = 1; i < knocks.size(); i++) {
    EXPECT_GT(knocks[i].start - knocks[i - 1].start, 1.0) << describe(knocks);
  }
}

TEST_F(RealProgram, AStringSwellsWhenABallCrossesItAndDiesAwayAndExitEndsThePlayingProgram) {
  const Point string{450, 200}, body{300, 300};
  ASSERT_TRUE(run.choose("string", string));
  ASSERT_TRUE(run.choose("bang", body));
  // Three balls cross the string at x = 450 on the body's row, seen
  // further on, clear of the rings they leave.
  ASSERT_TRUE(seeBallsPass(run, 560, 290, 1100, 310, 3)) << "fewer than three balls crossed the string";
  ASSERT_TRUE(run.choose("EXIT", {60, 700}));
  ASSERT_EQ(run.exitStatus(), 0);
  Sound sound;
  ASSERT_TRUE(run.sound(sound)) << "no sound was captured";
  const auto env = sound.envelope(kWindow);
  const auto rises = onsets(env);
  std::ostringstream seen;
  for (size_t r : rises) seen << r * kWindow << " s ";
  SCOPED_TRACE("swells at " + seen.str());
  ASSERT_GE(rises.size(), 2u);
  // Silence until the first ball reaches the string.
  EXPECT_GT(rises[0] * kWindow, 1.0);
  for (size_t w = 0; w < rises[0]; w++) ASSERT_LT(env[w], kQuiet) << "sound at " << w * kWindow << " s";
  for (size_t i = 0; i + 1 < rises.size(); i++) {
    const size_t from = rises[i], next = rises[i + 1];
    size_t top = from;
    for (size_t w = from; w < next; w++) {
      if (env[w] > env[top]) top = w;
    }
    // It swells at once to its loudest, as a tone that repeats its period...
    EXPECT_LT((top - from) * kWindow, 0.3);
    EXPECT_GT(env[top], 0.01);
    EXPECT_GT(periodicity(sound, top * kWindow), 0.8);
    // ...goes on ringing longer than a knock...
    // (The tone throbs every 60 ms, through silence at each trough, so the
    // loudest 10 ms window of a 100 ms stretch around 0.4 s is what is heard.)
    double ringing = 0;
    for (size_t w = from + 35; w <= from + 45 && w < next; w++) ringing = std::max(ringing, env[w]);
    EXPECT_GT(ringing, env[top] * 0.1) << "no longer sounding 0.4 s after the swell";
    // ...and dies away before the next ball.
    double late = 0;
    for (size_t w = next - 20; w < next; w++) late = std::max(late, env[w]);
    EXPECT_LT(late, env[top] * 0.2) << "still ringing just before the swell at " << next * kWindow << " s";
  }
}
