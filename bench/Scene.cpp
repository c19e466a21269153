/*
 * Lays out the benchmark scenes on the window's table. Every position comes from one mt19937
 * seeded by the caller, so the same seed and window size give the same table. Walls and strings
 * are added at a random point, and then both of their handles are moved onto a random segment.
 * Bangs come last, each with its head placed so that its distance gives a chosen period and its
 * direction points roughly at the table's middle.
 */
#include "Scene.h"

#include <cmath>
#include <random>

#include "BBang.h"
#include "BBouncer.h"
#include "BString.h"
#include "BWall.h"
#include "Band.h"
#include "Tangible.h"
#include "ofAppRunner.h"
#include "testApp.h"

const SceneShape kTypicalScene = {"typical", 10, 50, 150, 20, 10};
const SceneShape kStressScene = {"stress", 50, 25, 25, 100, 100};

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Layout {
  std::mt19937 rng;
  int width, height;
  // Inside the table, 10 pixels clear of the border band.
  static constexpr int kMargin = kBandWidth + 10;

  // rng() yields 0 to 2^32 - 1, and dividing by 2^32 gives [0, 1), so the result lies in [lo, hi).
  double uniform(double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); }
  float tableX() { return static_cast<float>(std::floor(uniform(kMargin, width - kMargin))); }
  float tableY() { return static_cast<float>(std::floor(uniform(kMargin, height - kMargin))); }
  // The end of a segment can overshoot the table, so it is clamped to the margin and floored to a
  // whole pixel, like the start.
  float clampX(double x) { return static_cast<float>(std::floor(std::fmin(std::fmax(x, kMargin), width - kMargin))); }
  float clampY(double y) { return static_cast<float>(std::floor(std::fmin(std::fmax(y, kMargin), height - kMargin))); }

  // A segment of 100 to 250 pixels in any direction from a point on the table.
  void segment(Tangible* start, Tangible* end) {
    start->x = tableX();
    start->y = tableY();
    double a = uniform(-kPi, kPi);
    double length = uniform(100, 250);
    end->x = clampX(start->x + length * std::cos(a));
    end->y = clampY(start->y + length * std::sin(a));
  }
};
}  // namespace

void buildScene(testApp* app, const SceneShape& shape, unsigned seed) {
  Layout layout{std::mt19937(seed), ofGetWidth(), ofGetHeight()};
  BBouncer* bouncer = app->bouncer;
  for (int i = 0; i < shape.walls; i++) {
    bouncer->addWall(layout.tableX(), layout.tableY());
    // The wall just added is the last of the list; its handles are then moved onto the segment.
    BWall* wall = bouncer->walls.back();
    layout.segment(wall->start, wall->end);
  }
  for (int i = 0; i < shape.strings; i++) {
    bouncer->addString(layout.tableX(), layout.tableY());
    BString* string = bouncer->strings.back();
    layout.segment(string->start, string->end);
  }
  const double cx = layout.width / 2.0, cy = layout.height / 2.0;
  for (int i = 0; i < shape.bangs; i++) {
    float x = layout.tableX(), y = layout.tableY();
    bouncer->addBang(x, y);
    BBang* bang = bouncer->bangs.back();
    // The head sets the period (25 frames per whole 25 pixels) and aims the
    // balls across the table, towards its middle give or take 40 degrees.
    int steps = (shape.maxPeriod - shape.minPeriod) / 25 + 1;
    // Typical scene: steps = (150 - 50) / 25 + 1 = 5, and uniform(0, 5) truncates to 0..4, giving
    // periods 50, 75, 100, 125 or 150. Stress: steps = 1, so every period is 25.
    int period = shape.minPeriod + 25 * static_cast<int>(layout.uniform(0, steps));
    double a = std::atan2(cy - y, cx - x) + layout.uniform(-0.7, 0.7);
    // The extra 12 pixels put the distance mid-step, so flooring the head's coordinates cannot
    // change the period. For period 50, d = 62, and the floored distance stays between about 60.6
    // and 63.4; BBang::update takes floor(d / 25) = 2 steps, which is 50 frames.
    double d = period + 12;
    bang->head->x = static_cast<float>(std::floor(x + d * std::cos(a)));
    bang->head->y = static_cast<float>(std::floor(y + d * std::sin(a)));
  }
}

int countBalls(testApp* app) {
  int n = 0;
  for (BBang* bang : app->bouncer->bangs) n += static_cast<int>(bang->balls.size());
  return n;
}
