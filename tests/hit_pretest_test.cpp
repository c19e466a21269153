// The hit tests of walls and strings turn far points away with a box before
// any trigonometry. Their answers must be those of the plain test (turn the
// point, compare) for every point: random ones, the edge tables, points a few
// float steps either side of each edge of the band, and non-finite ones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "AppHarness.h"
#include "BBouncer.h"
#include "BGeometry.h"
#include "BString.h"
#include "BWall.h"
#include "HitReference.h"

namespace {

struct Segment {
  float x1, y1, x2, y2;
};

// One wall and one string on the table, placed by hand.
struct Objects {
  Objects() {
    run.app->bouncer->addWall(300, 300);
    run.app->bouncer->addString(300, 300);
    wall = run.app->bouncer->walls.back();
    string = run.app->bouncer->strings.back();
  }
  void place(const Segment& s) {
    for (Tangible* t : {wall->start, string->start}) {
      t->x = s.x1;
      t->y = s.y1;
    }
    for (Tangible* t : {wall->end, string->end}) {
      t->x = s.x2;
      t->y = s.y2;
    }
  }
  HeadlessApp run;
  BWall* wall;
  BString* string;
};

// Compares fast and plain answers on the points; counts the hits.
struct Tally {
  long points = 0, wallHits = 0, stringHits = 0, mismatches = 0;

  void check(Objects& o, float x, float y) {
    points++;
    bool wallPlain = plainWallHit(o.wall, x, y);
    bool stringPlain = plainStringHit(o.string, x, y);
    wallHits += wallPlain;
    stringHits += stringPlain;
    if (o.wall->isPointOver(x, y) != wallPlain) {
      if (++mismatches <= 5) ADD_FAILURE() << "wall differs at (" << x << ", " << y << ")";
    }
    if (o.string->isPointOver(x, y) != stringPlain) {
      if (++mismatches <= 5) ADD_FAILURE() << "string differs at (" << x << ", " << y << ")";
    }
  }

  // The point and its neighbours up to `steps` floats away on each axis.
  void checkAround(Objects& o, float x, float y, int steps) {
    float xs = x;
    for (int i = 0; i < steps; i++) xs = std::nextafter(xs, -HUGE_VALF);
    for (int i = -steps; i <= steps; i++, xs = std::nextafter(xs, HUGE_VALF)) {
      float ys = y;
      for (int j = 0; j < steps; j++) ys = std::nextafter(ys, -HUGE_VALF);
      for (int j = -steps; j <= steps; j++, ys = std::nextafter(ys, HUGE_VALF)) check(o, xs, ys);
    }
  }
};

// The window point at (u, v) in the frame of the segment turned by the
// object's float angle, worked out in double.
void toWindow(const Segment& s, float angle, double u, double v, float& x, float& y) {
  double c = std::cos(static_cast<double>(angle)), n = std::sin(static_cast<double>(angle));
  x = static_cast<float>(s.x1 + u * c - v * n);
  y = static_cast<float>(s.y1 + u * n + v * c);
}

// Points along every edge of the band from -`out` to `out` past it, and the
// float neighbours of the corners.
void edgePoints(Objects& o, const Segment& s, Tally& tally) {
  const float angle = o.wall->getAngle();
  const double length = o.wall->getLength();
  const double acrossWall[] = {-10, 10};
  const double acrossString[] = {-2.5, 7.5};
  for (const double* across : {acrossWall, acrossString}) {
    std::vector<double> us = {0, length}, vs = {across[0], across[1]};
    for (double u : us) {
      for (double v : vs) {
        float x, y;
        toWindow(s, angle, u, v, x, y);
        tally.checkAround(o, x, y, 3);
      }
      for (double t = 0; t <= 1; t += 1.0 / 64) {
        float x, y;
        toWindow(s, angle, u, across[0] + t * (across[1] - across[0]), x, y);
        tally.checkAround(o, x, y, 2);
      }
    }
    for (double v : vs) {
      for (double t = -0.05; t <= 1.05; t += 1.0 / 128) {
        float x, y;
        toWindow(s, angle, t * length, v, x, y);
        tally.checkAround(o, x, y, 2);
      }
    }
  }
}

std::vector<Segment> segments(std::mt19937& rng) {
  std::vector<Segment> out = {
      // The edge tables' walls and strings.
      {200, 300, 400, 300}, {300, 300, 300, 500}, {400, 300, 200, 300}, {500, 300, 500, 500},
      // Upwards, diagonal, one pixel long, length 0, on the window's corners.
      {640, 800, 640, 300}, {200, 200, 600, 600}, {900, 200, 500, 700}, {700, 700, 701, 700},
      {640, 512, 640, 512}, {0, 0, 1280, 1024}, {12.5f, 1011.5f, 1267.5f, 12.5f},
      // Far off the window, where the roundings grow.
      {-40000, 25000, 38000, -31000}, {1e6f, 1e6f, 1e6f + 300, 1e6f + 200}};
  std::uniform_real_distribution<float> coord(0, 1280), angle(-3.1416f, 3.1416f), length(0, 600);
  for (int i = 0; i < 40; i++) {
    float x = coord(rng), y = coord(rng), a = angle(rng), l = length(rng);
    out.push_back({x, y, x + l * std::cos(a), y + l * std::sin(a)});
    // Whole pixels, as handles stand on the table.
    out.push_back({std::floor(x), std::floor(y), std::floor(x + l * std::cos(a)), std::floor(y + l * std::sin(a))});
  }
  return out;
}

}  // namespace

TEST(HitPretest, EdgeTablesGiveTheStatedAnswersFastAndPlain) {
  struct Case {
    Segment s;
    float px, py;
    bool wall, string;  // the answers for a wall and a string on that segment
  };
  // Wall answers from the wall's table, string answers from the string's;
  // where one table is silent the other object's answer is what the plain
  // test gives for it.
  const Case cases[] = {
      {{200, 300, 400, 300}, 300, 290.5f, true, false},  {{200, 300, 400, 300}, 300, 309.5f, true, false},
      {{200, 300, 400, 300}, 200.5f, 300, true, true},   {{200, 300, 400, 300}, 399.5f, 300, true, true},
      {{200, 300, 400, 300}, 300, 290, false, false},    {{200, 300, 400, 300}, 300, 310, false, false},
      {{200, 300, 400, 300}, 200, 300, false, false},    {{200, 300, 400, 300}, 400, 300, false, false},
      {{200, 300, 400, 300}, 300, 297.6f, true, true},   {{200, 300, 400, 300}, 300, 307.4f, true, true},
      {{200, 300, 400, 300}, 300, 297.5f, true, false},  {{200, 300, 400, 300}, 300, 307.5f, true, false},
      {{300, 300, 300, 500}, 291, 400, true, false},     {{300, 300, 300, 500}, 309, 400, true, false},
      {{300, 300, 300, 500}, 289, 400, false, false},    {{300, 300, 300, 500}, 311, 400, false, false},
      {{500, 300, 500, 500}, 497, 400, true, true},      {{500, 300, 500, 500}, 492.6f, 400, true, true},
      {{500, 300, 500, 500}, 502.4f, 400, true, true},   {{500, 300, 500, 500}, 503, 400, true, false},
      {{400, 300, 200, 300}, 300, 291, true, false},     {{400, 300, 200, 300}, 300, 309, true, false},
      {{400, 300, 200, 300}, 201, 300, true, true},      {{400, 300, 200, 300}, 399, 300, true, true},
      {{400, 300, 200, 300}, 300, 289, false, false},    {{400, 300, 200, 300}, 300, 311, false, false},
      {{400, 300, 200, 300}, 199, 300, false, false},    {{400, 300, 200, 300}, 401, 300, false, false},
      {{400, 300, 200, 300}, 300, 292.6f, true, true},   {{400, 300, 200, 300}, 300, 295, true, true},
      {{400, 300, 200, 300}, 300, 302.4f, true, true},   {{400, 300, 200, 300}, 300, 292.4f, true, false},
      {{400, 300, 200, 300}, 300, 302.6f, true, false},
  };
  Objects o;
  for (const Case& c : cases) {
    o.place(c.s);
    SCOPED_TRACE(testing::Message() << "(" << c.s.x1 << ", " << c.s.y1 << ")-(" << c.s.x2 << ", " << c.s.y2
                                    << ") at (" << c.px << ", " << c.py << ")");
    EXPECT_EQ(plainWallHit(o.wall, c.px, c.py), c.wall);
    EXPECT_EQ(o.wall->isPointOver(c.px, c.py), c.wall);
    EXPECT_EQ(plainStringHit(o.string, c.px, c.py), c.string);
    EXPECT_EQ(o.string->isPointOver(c.px, c.py), c.string);
  }
}

TEST(HitPretest, FastAndPlainAgreeOnRandomAndEdgePoints) {
  std::mt19937 rng(20261214);
  Objects o;
  Tally tally;
  for (const Segment& s : segments(rng)) {
    o.place(s);
    edgePoints(o, s, tally);
    // Random points: over the whole window and beyond, and close about the
    // segment, where most of them fall inside the box.
    std::uniform_real_distribution<float> wide(-2000, 3000), near(-30, 30), t(-0.1f, 1.1f);
    for (int i = 0; i < 2000; i++) tally.check(o, wide(rng), wide(rng));
    for (int i = 0; i < 4000; i++) {
      float k = t(rng);
      tally.check(o, s.x1 + k * (s.x2 - s.x1) + near(rng), s.y1 + k * (s.y2 - s.y1) + near(rng));
    }
  }
  EXPECT_EQ(tally.mismatches, 0);
  // The sample reaches both answers often, and the edges decide many.
  EXPECT_GT(tally.points, 1000000);
  EXPECT_GT(tally.wallHits, 100000);
  EXPECT_GT(tally.stringHits, 50000);
}

TEST(HitPretest, NonFiniteAndHugeValuesGoToThePlainTest) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  Objects o;
  Tally tally;
  const Segment handles[] = {{200, 300, 400, 300}, {nan, 300, 400, 300}, {200, 300, inf, 300},
                             {-big, 0, big, 0},    {0, 0, 1e20f, 0},     {3e18f, -1e19f, -2e19f, 4e18f}};
  const float values[] = {0, 300, 1e20f, -1e20f, 4e19f, big, -big, inf, -inf, nan};
  for (const Segment& s : handles) {
    o.place(s);
    for (float x : values) {
      for (float y : values) tally.check(o, x, y);
    }
  }
  EXPECT_EQ(tally.mismatches, 0);
  // A wall from (0, 0) to (1e20, 0) has a length beyond float range in the
  // plain test, so far points along it do count.
  o.place({0, 0, 1e20f, 0});
  EXPECT_TRUE(plainWallHit(o.wall, 4e19f, 0));
  EXPECT_TRUE(o.wall->isPointOver(4e19f, 0));
}

TEST(HitPretest, BoxHoldsTheBandAndShutsOutTheRest) {
  // Whole window coordinates: the margin is a fraction of a pixel.
  BBandBox box = bBandBox(300, 300, 300, 500, 10);
  EXPECT_FALSE(box.isOutside(290.01f, 300));
  EXPECT_FALSE(box.isOutside(309.99f, 500));
  EXPECT_TRUE(box.isOutside(289, 400));
  EXPECT_TRUE(box.isOutside(300, 511));
  EXPECT_TRUE(box.isOutside(-1e30f, 0));
  EXPECT_FALSE(box.isOutside(std::numeric_limits<float>::quiet_NaN(), 400));
  BBandBox all = bBandBox(std::numeric_limits<float>::infinity(), 0, 0, 0, 10);
  EXPECT_FALSE(all.isOutside(-1e38f, 1e38f));
  EXPECT_FALSE(all.excludes(-1e38f, 1e38f));

  // A diagonal bar: its box holds the corners beside it, the band does not.
  BBandBox diagonal = bBandBox(200, 200, 400, 400, 10);
  EXPECT_FALSE(diagonal.isOutside(380, 220));
  EXPECT_TRUE(diagonal.excludes(380, 220));
  EXPECT_FALSE(diagonal.excludes(300 + 7, 300 - 7));  // 9.9 across
  EXPECT_TRUE(diagonal.excludes(300 + 7.2f, 300 - 7.2f));  // 10.2 across
  EXPECT_TRUE(diagonal.excludes(195, 195));
  EXPECT_FALSE(diagonal.excludes(std::numeric_limits<float>::quiet_NaN(), 300));
  // Length 0: the box alone decides.
  BBandBox point = bBandBox(300, 300, 300, 300, 10);
  EXPECT_FALSE(point.excludes(305, 295));
  EXPECT_TRUE(point.excludes(315, 300));
}
