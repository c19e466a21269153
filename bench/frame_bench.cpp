// Whole frames, update and draw into the real GL window on the X display at
// 1280x1024, as the frame loop runs them (without its pacing), measured
// against the 16.7 ms that a frame may take at 60 frames per second.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "AppHarness.h"
#include "Scene.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;

void BM_Frame(benchmark::State& state, const SceneShape* shape) {
  GlutApp run(true, 1280, 1024);
  ofGlutSetCapture(false);
  if (shape) buildScene(run.app, *shape);
  // The warm-up only updates (drawing changes nothing the next frames
  // depend on but the wall flashes and the strings' random shake), then
  // displays a few whole frames.
  for (int i = 0; i < kWarmUpFrames; i++) ofCore::update();
  for (int i = 0; i < 10; i++) run.frame();
  glFinish();

  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    run.frame();
    glFinish();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  const double ms = state.iterations() > 0 ? seconds / state.iterations() * 1e3 : 0;
  state.counters["balls"] = countBalls(run.app);
  state.counters["frame_ms"] = ms;
  state.counters["budget_share"] = ms / kBudgetMs;
}

// The program's own work in a frame, without GL: update and draw on the
// headless window, where GL calls reach no context.
void BM_FrameWithoutGl(benchmark::State& state, const SceneShape* shape) {
  HeadlessApp run;
  buildScene(run.app, *shape);
  run.window.frames(kWarmUpFrames);
  for (auto _ : state) run.window.frame();
  state.counters["balls"] = countBalls(run.app);
}
}  // namespace

BENCHMARK_CAPTURE(BM_FrameWithoutGl, typical, &kTypicalScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameWithoutGl, stress, &kStressScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, empty, static_cast<const SceneShape*>(nullptr))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, typical, &kTypicalScene)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, stress, &kStressScene)->UseRealTime()->Unit(benchmark::kMillisecond);
