#include "User.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "TMenu.h"

namespace e2e {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The menu's rim, drawn at its radius and 2 pixels inside it.
constexpr int kRim = static_cast<int>(kMenuRadius);

// Distance of a pixel from the screen's nearest edge along each axis, as an
// index: 0 for the outermost row or column.
int edgeIndex(int v, int extent) { return std::min(v, extent - 1 - v); }

// Pixels that the double frame's lines (with their smoothing) may touch.
bool onFrame(const Picture& pic, int x, int y) {
  const int ex = edgeIndex(x, pic.width), ey = edgeIndex(y, pic.height);
  const bool nearX = ex >= 115 && ex <= 122, nearY = ey >= 115 && ey <= 122;
  return (nearX && ey >= 115) || (nearY && ex >= 115);
}

Point along(Point c, double degrees, double r) { return pointAt(c.x, c.y, degrees, r); }

bool usable(const Picture& pic, Point p) { return pic.contains(p.x, p.y) && !onFrame(pic, p.x, p.y); }

}  // namespace

Session::Session(const std::string& workDir, Audio audio, Console console)
    : Session(workDir, Launch{audio, console, {}, {}}) {}

Session::Session(const std::string& workDir, const Launch& launch) {
  if (!display.ok()) return;
  soundPath = scratch.path() + "/sound.wav";
  program = std::make_unique<Program>(display, workDir, soundPath, launch);
}

std::string Session::startError() const {
  if (!display.ok()) return display.error();
  if (!program) return "the program was not started";
  return "";
}

const Picture& Session::shot() {
  last = display.screenshot();
  return last;
}

bool Session::waitToSee(const std::function<bool(const Picture&)>& seen, Seconds limit) {
  return waitUntil(
      limit, [&] { return seen(shot()); }, std::chrono::milliseconds(30));
}

bool Session::waitForTable() {
  return waitToSee([](const Picture& pic) { return bareTable(pic); }, std::chrono::seconds(40));
}

bool Session::openMenu(Point at) {
  display.moveTo(at.x, at.y);
  display.pressButton();
  return waitToSee([&](const Picture& pic) { return menuShown(pic, at); }, std::chrono::seconds(10));
}

bool Session::chooseFromMenu(Point centre, Point offset) {
  display.glideTo(centre.x + offset.x, centre.y + offset.y);
  bool lit =
      waitToSee([&](const Picture& pic) { return sliceHighlighted(pic, centre, offset); }, std::chrono::seconds(10));
  display.releaseButton();
  return lit;
}

bool Session::choose(const std::string& entry, Point at) {
  // Each entry's slice, of the mode menu's three on the table and the system
  // menu's two in the band: "bang" below right, "wall" left, "string" above
  // right; "CLEAR" the lower half, "EXIT" the upper.
  static const struct {
    const char* name;
    int index, count;
  } slices[] = {{"bang", 0, 3}, {"wall", 1, 3}, {"string", 2, 3}, {"CLEAR", 0, 2}, {"EXIT", 1, 2}};
  for (const auto& slice : slices) {
    if (entry == slice.name) {
      if (!openMenu(at)) {
        display.releaseButton();
        return false;
      }
      return chooseFromMenu(at, slicePoint(0, 0, slice.index, slice.count));
    }
  }
  return false;
}

void Session::dragHandle(Point from, Point to, bool letGo) {
  display.moveTo(from.x, from.y);
  display.pressButton();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  display.glideTo(to.x, to.y);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (letGo) display.releaseButton();
}

void Session::pressEscape() { display.tapKey(XK_Escape); }

int Session::exitStatus(Seconds limit) { return program ? program->waitExit(limit) : -1; }

bool Session::sound(Sound& out) const { return out.load(soundPath); }

void Session::keepPicture(const std::string& name) {
  if (last.width > 0) last.savePng(outputDir() + "/" + name + ".png");
}

std::string tableProblem(const Picture& pic) {
  if (pic.width != 1280 || pic.height != 1024) return "no screenshot of the 1280x1024 screen";
  // The corners and the middle: the window covers the screen, and is white.
  for (Point p : {Point{2, 2}, Point{1277, 2}, Point{2, 1021}, Point{1277, 1021}, Point{640, 512}}) {
    if (pic.darkness(p.x, p.y) > 8) return "not white at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
  }
  // Across each of the four sides, at many places along it: two 1-pixel
  // lines at 118 and 120 pixels in (smoothed, they may spread over pixels
  // 117 to 120), white outside them.
  for (int side = 0; side < 4; side++) {
    const bool vertical = side < 2;  // the left and right sides
    const int extent = vertical ? pic.width : pic.height;
    const int length = vertical ? pic.height : pic.width;
    for (int t = 140; t < length - 140; t += 37) {
      auto dark = [&](int index) {
        const int v = side % 2 == 0 ? index : extent - 1 - index;
        return vertical ? pic.darkness(v, t) : pic.darkness(t, v);
      };
      int ink = 0;
      for (int i = 116; i <= 121; i++) ink += dark(i);
      const std::string where = std::string("side ") + "LRTB"[side] + " at " + std::to_string(t);
      if (ink < 350) return "no double frame line pair on " + where;
      if (std::max(dark(117), dark(118)) < 60) return "no outline 118 pixels in on " + where;
      if (std::max(dark(119), dark(120)) < 60) return "no outline 120 pixels in on " + where;
      for (int i : {0, 60, 114, 123, 200}) {
        if (dark(i) > 8) return "not white " + std::to_string(i) + " pixels in on " + where;
      }
    }
  }
  return "";
}

bool bareTable(const Picture& pic) {
  if (!tableProblem(pic).empty()) return false;
  return darkPixels(pic, 0, 0, pic.width, pic.height, 8) == 0;
}

int darkPixels(const Picture& pic, int x0, int y0, int x1, int y1, int threshold) {
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(pic.height, y1); y++) {
    for (int x = std::max(0, x0); x < std::min(pic.width, x1); x++) {
      if (pic.darkness(x, y) > threshold && !onFrame(pic, x, y)) count++;
    }
  }
  return count;
}

bool menuShown(const Picture& pic, Point c) {
  // Seen along many rays: the rim (two faint outlines at the radius and 2
  // pixels inside it) between the slices' inside, which is light or, in a
  // highlighted slice, dark, and the white table outside. A hold's growing
  // indicator is an even grey disc and fails this.
  int counted = 0, matching = 0;
  for (int k = 0; k < 48; k++) {
    const double deg = 3.75 + 7.5 * k;
    Point in = along(c, deg, kRim - 12), out = along(c, deg, kRim + 8);
    if (!usable(pic, in) || !usable(pic, out)) continue;
    int rim = 0;
    bool rimUsable = true;
    for (int r = kRim - 5; r <= kRim + 2; r++) {
      Point p = along(c, deg, r);
      rimUsable = rimUsable && usable(pic, p);
      rim = std::max(rim, pic.darkness(p.x, p.y));
    }
    if (!rimUsable) continue;
    counted++;
    const int inside = pic.darkness(in.x, in.y), outside = pic.darkness(out.x, out.y);
    if (rim >= 25 && outside <= 15 && (inside <= 15 || inside >= 120)) matching++;
  }
  return counted >= 12 && matching * 4 >= counted * 3;
}

bool sliceHighlighted(const Picture& pic, Point c, Point offset) {
  const double deg = std::atan2(offset.y, offset.x) * 180 / kPi;
  int counted = 0, dark = 0;
  for (int r = 25; r <= 85; r += 10) {
    for (double d : {-15.0, 0.0, 15.0}) {
      Point p = along(c, deg + d, r);
      if (!usable(pic, p)) continue;
      counted++;
      if (pic.darkness(p.x, p.y) >= 150) dark++;
    }
  }
  return counted >= 8 && dark * 5 >= counted * 4;
}

int labelInk(const Picture& pic, Point c, double degrees) {
  Point anchor = along(c, degrees, kMenuRadius / 2);
  return darkPixels(pic, anchor.x - 30, anchor.y - 14, anchor.x + 31, anchor.y + 5, 100);
}

bool handleAt(const Picture& pic, Point c) {
  // The square's black outline runs 12.5 pixels from the centre (wider while
  // grabbed) around a translucent white fill.
  for (int side : {-1, 1}) {
    int across = 0, along = 0;
    for (int d = 11; d <= 14; d++) {
      across = std::max(across, pic.darkness(c.x + side * d, c.y));
      along = std::max(along, pic.darkness(c.x, c.y + side * d));
    }
    if (across < 200 || along < 200) return false;
  }
  return pic.darkness(c.x, c.y) <= 80;
}

bool wallBar(const Picture& pic, Point top, int length) {
  for (int y = top.y + 16; y <= top.y + length - 16; y += 4) {
    for (int x = top.x - 8; x <= top.x + 7; x++) {
      if (pic.darkness(x, y) < 200) return false;
    }
    if (pic.darkness(top.x - 13, y) > 30 || pic.darkness(top.x + 13, y) > 30) return false;
  }
  return pic.darkness(top.x, top.y - 17) <= 30 && pic.darkness(top.x, top.y + length + 17) <= 30 &&
         handleAt(pic, top) && handleAt(pic, {top.x, top.y + length});
}

bool stringLine(const Picture& pic, Point top, int length) {
  for (int y = top.y + 16; y <= top.y + length - 16; y += 4) {
    int line = 0;
    for (int x = top.x - 2; x <= top.x + 2; x++) line = std::max(line, pic.darkness(x, y));
    if (line < 150 || pic.darkness(top.x - 6, y) > 30 || pic.darkness(top.x + 6, y) > 30) return false;
  }
  return pic.darkness(top.x, top.y - 17) <= 30 && pic.darkness(top.x, top.y + length + 17) <= 30 &&
         handleAt(pic, top) && handleAt(pic, {top.x, top.y + length});
}

std::vector<Point> findBalls(const Picture& pic, int x0, int y0, int x1, int y1) {
  static const int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  auto at = [&](int x, int y, const int* d, int r) {
    const double n = std::hypot(d[0], d[1]);
    return pic.darkness(x + static_cast<int>(std::lround(d[0] * r / n)),
                        y + static_cast<int>(std::lround(d[1] * r / n)));
  };
  std::vector<Point> found;
  for (int y = std::max(14, y0); y < std::min(pic.height - 14, y1); y++) {
    for (int x = std::max(14, x0); x < std::min(pic.width - 14, x1); x++) {
      // Quick rejection: the ring's right edge.
      if (std::max({pic.darkness(x + 7, y), pic.darkness(x + 8, y), pic.darkness(x + 9, y)}) < 90) continue;
      int rim = 0, clear = 0;
      for (const auto& d : dirs) {
        if (std::max({at(x, y, d, 7), at(x, y, d, 8), at(x, y, d, 9)}) >= 90) rim++;
        if (at(x, y, d, 12) <= 25 && at(x, y, d, 14) <= 25) clear++;
      }
      if (rim < 7 || clear < 7) continue;
      bool known = false;
      for (const Point& p : found) known = known || std::hypot(p.x - x, p.y - y) < 10;
      if (!known) found.push_back({x, y});
    }
  }
  return found;
}

bool findBall(const Picture& pic, int x0, int y0, int x1, int y1, Point* where) {
  std::vector<Point> balls = findBalls(pic, x0, y0, x1, y1);
  if (balls.empty()) return false;
  if (where) *where = balls.front();
  return true;
}

bool ringAround(const Picture& pic, Point c, const Picture& before) {
  // Along most rays from the centre that cross empty table in `before`: dark
  // at the ring's radius, light a few pixels inside and outside it. Solid
  // shapes (a wall's bar, a ball) fail the second part, empty table the
  // first.
  for (int dy = -12; dy <= 12; dy += 2) {
    for (int dx = -12; dx <= 12; dx += 2) {
      Point centre{c.x + dx, c.y + dy};
      for (int r = 10; r <= 90; r++) {
        int counted = 0, ringPoints = 0;
        for (int k = 0; k < 36; k++) {
          const double deg = 5 + 10 * k;
          Point p = along(centre, deg, r), in = along(centre, deg, r - 5), out = along(centre, deg, r + 6);
          if (!usable(pic, p) || !usable(pic, in) || !usable(pic, out)) continue;
          if (std::max({before.darkness(p.x, p.y), before.darkness(in.x, in.y), before.darkness(out.x, out.y)}) > 30) {
            continue;
          }
          counted++;
          int best = 0;
          for (int e = -1; e <= 1; e++) {
            Point q = along(centre, deg, r + e);
            best = std::max(best, pic.darkness(q.x, q.y));
          }
          if (best >= 50 && pic.darkness(in.x, in.y) <= 30 && pic.darkness(out.x, out.y) <= 30) ringPoints++;
        }
        if (counted >= 24 && ringPoints * 10 >= counted * 6) return true;
      }
    }
  }
  return false;
}

bool seeBallsPass(Session& run, int x0, int y0, int x1, int y1, int count, Seconds limit) {
  int seen = 0;
  bool inside = false;
  return run.waitToSee(
      [&](const Picture& pic) {
        const bool ball = findBall(pic, x0, y0, x1, y1, nullptr);
        if (ball && !inside) seen++;
        inside = ball;
        return seen >= count;
      },
      limit);
}

}  // namespace e2e
