// The two collision passes of every bang, against a literal reference in the
// same run: the same passes with every hit test computed the plain way (turn
// the point, compare), no shortcut. Both start from the same state; their
// hits, rings, turned velocities and plucks must agree bit for bit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "AppHarness.h"
#include "BBall.h"
#include "BBang.h"
#include "BBouncer.h"
#include "BGeometry.h"
#include "BRing.h"
#include "BString.h"
#include "BWall.h"
#include "HitReference.h"
#include "Scene.h"

namespace {
using Clock = std::chrono::steady_clock;

// The wall and string passes of one bang, as stated, with the plain tests.
void referencePasses(BBang* bang) {
  // Same loop order as BBang's passes: all walls for every ball, then all strings for every ball.
  BBouncer* bouncer = bang->bouncer;
  for (BBall* ball : bang->balls) {
    for (BWall* wall : bouncer->walls) {
      // The points are taken afresh for each wall, because an earlier wall in this loop may
      // already have turned the velocity.
      float p0x = ball->x, p0y = ball->y;
      float p1x = ball->x + ball->vx, p1y = ball->y + ball->vy;
      // The start handle is read before the hit test, as in the fast pass.
      const float cx = wall->start->x, cy = wall->start->y;
      if (!plainWallHit(wall, p1x, p1y)) continue;
      bang->addRing(p0x, p0y, ball->getLife());
      wall->playSound(ball->getLife());
      bMirrorStep(cx, cy, wall->getAngle(), p0x, p0y, p1x, p1y, ball->vx, ball->vy);
    }
  }
  for (BBall* ball : bang->balls) {
    for (BString* string : bouncer->strings) {
      if (!plainStringHit(string, ball->x, ball->y)) continue;
      bang->addRing(ball->x, ball->y, ball->getLife());
      string->playSound(ball->getLife());
    }
  }
}

// What the passes change, and the means to put it back.
struct Snapshot {
  // Two floats per ball, in bang order and then ball order; restore reads them back in that same
  // order.
  std::vector<float> velocities;
  // The ring count of each bang. The passes only append rings, so anything beyond this count is
  // new.
  std::vector<size_t> ringCounts;
  std::vector<float> amplitudes;
  std::vector<bool> flashes;

  // Positions are not kept, since the passes change velocities and never move a ball.
  explicit Snapshot(BBouncer* b) {
    for (BBang* bang : b->bangs) {
      ringCounts.push_back(bang->rings.size());
      for (BBall* ball : bang->balls) {
        velocities.push_back(ball->vx);
        velocities.push_back(ball->vy);
      }
    }
    for (BString* s : b->strings) amplitudes.push_back(s->amplitude);
    for (BWall* w : b->walls) flashes.push_back(w->hitFlash);
  }

  void restore(BBouncer* b) const {
    size_t v = 0;
    for (size_t i = 0; i < b->bangs.size(); i++) {
      BBang* bang = b->bangs[i];
      // Frees the rings the passes appended, then truncates the list back to its snapshot length.
      // This assumes the bangs and balls are the same as when the snapshot was taken.
      for (size_t r = ringCounts[i]; r < bang->rings.size(); r++) delete bang->rings[r];
      bang->rings.resize(ringCounts[i]);
      for (BBall* ball : bang->balls) {
        ball->vx = velocities[v++];
        ball->vy = velocities[v++];
      }
    }
    for (size_t i = 0; i < b->strings.size(); i++) b->strings[i]->amplitude = amplitudes[i];
    for (size_t i = 0; i < b->walls.size(); i++) b->walls[i]->hitFlash = flashes[i];
  }
};

// Every float the passes produced, for a bitwise comparison.
std::vector<float> outcome(BBouncer* b, const Snapshot& before) {
  std::vector<float> out;
  for (size_t i = 0; i < b->bangs.size(); i++) {
    BBang* bang = b->bangs[i];
    // Only the rings added since the snapshot count, three floats each.
    for (size_t r = before.ringCounts[i]; r < bang->rings.size(); r++) {
      out.push_back(bang->rings[r]->x);
      out.push_back(bang->rings[r]->y);
      out.push_back(bang->rings[r]->intensity);
    }
    for (BBall* ball : bang->balls) {
      out.push_back(ball->vx);
      out.push_back(ball->vy);
    }
  }
  for (BString* s : b->strings) out.push_back(s->amplitude);
  // The flag is written as 1 or 0 so that it joins the float comparison.
  for (BWall* w : b->walls) out.push_back(w->hitFlash ? 1.0f : 0.0f);
  return out;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // memcmp compares bits rather than values, so -0.0 and 0.0 differ and NaNs compare equal to
  // themselves.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Tests whose point the pre-test lets through to the turning.
size_t candidates(BBouncer* b) {
  size_t n = 0;
  for (BBang* bang : b->bangs) {
    for (BBall* ball : bang->balls) {
      // The same points the passes test: a wall's box against the next position, a string's box
      // against the present one.
      for (BWall* w : b->walls) n += !w->hitBox().excludes(ball->x + ball->vx, ball->y + ball->vy);
      for (BString* s : b->strings) n += !s->hitBox().excludes(ball->x, ball->y);
    }
  }
  return n;
}

size_t newRings(BBouncer* b, const Snapshot& before) {
  size_t n = 0;
  // Unsigned subtraction; it holds because a pass only ever adds rings.
  for (size_t i = 0; i < b->bangs.size(); i++) n += b->bangs[i]->rings.size() - before.ringCounts[i];
  return n;
}

void BM_CollisionPasses(benchmark::State& state, const SceneShape* shape) {
  HeadlessApp run;
  buildScene(run.app, *shape);
  run.window.frames(kWarmUpFrames);
  BBouncer* bouncer = run.app->bouncer;

  double fastSeconds = 0, referenceSeconds = 0;
  size_t hits = 0;
  for (auto _ : state) {
    // Each iteration starts from the warmed-up state: the reference runs first, its outcome is
    // recorded, and the state is restored; then the fast passes run and are restored in turn.
    Snapshot before(bouncer);

    auto t0 = Clock::now();
    for (BBang* bang : bouncer->bangs) referencePasses(bang);
    auto t1 = Clock::now();
    std::vector<float> expected = outcome(bouncer, before);
    // hits reports the reference's new rings from the last iteration.
    hits = newRings(bouncer, before);
    before.restore(bouncer);

    auto t2 = Clock::now();
    for (BBang* bang : bouncer->bangs) {
      bang->ballsWallsCollision();
      bang->ballsStringsCollision();
    }
    auto t3 = Clock::now();
    std::vector<float> got = outcome(bouncer, before);
    before.restore(bouncer);

    if (!sameBits(expected, got)) {
      state.SkipWithError("the passes and the reference disagree");
      break;
    }
    double fast = std::chrono::duration<double>(t3 - t2).count();
    fastSeconds += fast;
    referenceSeconds += std::chrono::duration<double>(t1 - t0).count();
    // Only the fast passes count as iteration time; the benchmarks are registered with
    // UseManualTime.
    state.SetIterationTime(fast);
  }
  // n is zero when the first iteration stops with an error; the averages below are guarded against
  // that.
  const double n = static_cast<double>(state.iterations());
  const int balls = countBalls(run.app);
  state.counters["balls"] = balls;
  // Every ball-object pair: the tests that would run without the box pre-test.
  state.counters["tests"] = static_cast<double>(balls) * (bouncer->walls.size() + bouncer->strings.size());
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["turned"] = static_cast<double>(candidates(bouncer));
  state.counters["fast_ms"] = n > 0 ? fastSeconds / n * 1e3 : 0;
  state.counters["reference_ms"] = n > 0 ? referenceSeconds / n * 1e3 : 0;
  // Reference time over fast time; for example, 3 ms against 1 ms gives 3.
  state.counters["ratio"] = fastSeconds > 0 ? referenceSeconds / fastSeconds : 0;
}
}  // namespace

BENCHMARK_CAPTURE(BM_CollisionPasses, typical, &kTypicalScene)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CollisionPasses, stress, &kStressScene)->UseManualTime()->Unit(benchmark::kMicrosecond);
