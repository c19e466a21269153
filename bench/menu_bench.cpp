// Opening a pie menu: the menu's construction loads its label font and
// renders the glyphs; its first drawing in a GL context also uploads them.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "AppHarness.h"
#include "TMenu.h"

namespace {
void openModeMenu(TMenu& menu) {
  menu.addItem(MenuBang, "bang");
  menu.addItem(MenuWall, "wall");
  menu.addItem(MenuString, "string");
}

void BM_MenuOpen(benchmark::State& state) {
  for (auto _ : state) {
    TMenu menu(0, 640, 512);
    openModeMenu(menu);
    benchmark::DoNotOptimize(menu.font.isLoaded());
  }
}

void BM_MenuOpenAndFirstDraw(benchmark::State& state) {
  GlutApp run(true, 1280, 1024);
  ofGlutSetCapture(false);
  for (auto _ : state) {
    TMenu menu(0, 640, 512);
    openModeMenu(menu);
    menu.draw();
    glFinish();
  }
}
}  // namespace

BENCHMARK(BM_MenuOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuOpenAndFirstDraw)->UseRealTime()->Unit(benchmark::kMillisecond);
