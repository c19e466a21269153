// Opening a pie menu: the menu's construction loads its label font and
// renders the glyphs; its first drawing in a GL context also uploads them.
// Then the same with a crafted font in place of the menus' one, which the
// load refuses: the time the menu takes to open without its labels.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>

#include "AppHarness.h"
#include "ScratchDir.h"
#include "TMenu.h"
#include "ofLog.h"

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
// `fixture`, a file of tests/fixtures/font/, as the menus' font.
void BM_MenuOpenWithRefusedFont(benchmark::State& state, const char* fixture) {
  ScratchDir scratch;
  scratch.copyFrom(std::string("tests/fixtures/font/") + fixture, "verdana.ttf");
  // One error line a menu otherwise.
  const ofLogLevel level = ofGetLogLevel();
  ofSetLogLevel(OF_LOG_SILENT);
  for (auto _ : state) {
    TMenu menu(0, 640, 512);
    openModeMenu(menu);
    if (menu.font.isLoaded()) {
      state.SkipWithError("the font loaded");
      break;
    }
  }
  ofSetLogLevel(level);
}
}  // namespace

BENCHMARK(BM_MenuOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuOpenAndFirstDraw)->UseRealTime()->Unit(benchmark::kMillisecond);
// A glyph of 32767 pixels a side; glyphs of 1000 pixels that overfill the
// largest atlas.
BENCHMARK_CAPTURE(BM_MenuOpenWithRefusedFont, giant_glyph, "giant.ttf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MenuOpenWithRefusedFont, glyphs_over_the_atlas, "huge.ttf")->Unit(benchmark::kMillisecond);
