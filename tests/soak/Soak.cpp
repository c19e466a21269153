/*
 * Drives the application in a headless window with seeded random pointer gestures, and checks the
 * Invariants after every frame, so that one seed reproduces one run exactly. run registers an exit
 * handler, sets up test sound and the window, then picks gestures until both the frame budget and
 * the event budget are spent. The gestures are grabs and drags of handles, menu holds and choices,
 * noise, idle time and resizes. Each goes through press, drag and release, which log into a ring
 * of 48 events and count toward the budget, and through frame, which mixes sound and runs the
 * checks. A failure prints the ring and ends the process at once. A passing run then checks
 * coverage, closes the window, and verifies that the application, its listeners and its sound are
 * gone.
 */
#include "Soak.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BBang.h"
#include "BBouncer.h"
#include "BString.h"
#include "BWall.h"
#include "Band.h"
#include "Invariants.h"
#include "Pointer.h"
#include "Rng.h"
#include "SoakSound.h"
#include "SoundOutput.h"
#include "TManager.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunnerInternal.h"
#include "ofMath.h"
#include "testApp.h"

namespace soak {

namespace {

// A hold survives drags up to this distance from its press point.
constexpr int kHoldRadius = static_cast<int>(kHoldDistance);

// Handle kinds, for choosing what to drag and for the coverage count.
enum HandleKind { BangBody, BangHead, WallStart, WallEnd, StringStart, StringEnd, KindCount };
// Display names indexed by HandleKind, so they must stay in the enum's order.
const char* const kKindNames[KindCount] = {"bang body", "bang head", "wall start",
                                           "wall end",  "string start", "string end"};

// Where a drag takes a handle.
enum Destination { OnTable, IntoBand, PastEdge, ZeroRowColumn, BandAndBack, NearBody, StayPut, DestinationCount };
// Display names indexed by Destination, in the enum's order.
const char* const kDestinationNames[DestinationCount] = {"table", "band", "past edge", "zero row/column",
                                                         "band and back", "near body", "in place"};

using Point = PixelPoint;

// One entry of the failure log. kind is 'P', 'D' or 'R', and a zero kind marks a slot that was
// never written.
struct LoggedEvent {
  long long frame;
  char kind;
  int x;
  int y;
};

// Set once the run has finished by its own path; the exit handler tells an
// unexpected end of the process from a finished run.
bool finished = false;
// Copy of the driver's frame number that the exit handler, which has no driver, can read.
long long framesDone = 0;

// Registered with atexit at the start of run. When the process exits before finished is set, it
// reports the frame and leaves through _Exit(3). _Exit skips the remaining atexit handlers and
// stdio flushing, so stderr is flushed by hand first.
void onProcessExit() {
  if (finished) return;
  std::fprintf(stderr, "soak: FAIL: the program ended the process by itself at frame %lld\n", framesDone);
  std::fflush(stderr);
  std::_Exit(3);
}

class Driver {
 public:
  explicit Driver(const Options& options)
      : opt(options),
        rng(options.seed),
        window(options.width, options.height),
        width(options.width),
        height(options.height) {}

  int run();

 private:
  // Input and frames.
  void press(int x, int y);
  void drag(int x, int y);
  void release(int x, int y);
  void frame();
  void fail(const std::string& what);

  // Gestures.
  void gestureGrab();
  void gestureMenu(bool inBand);
  void gestureNoise();
  void gestureIdle();
  void gestureResize();
  void dragPath(Point to, int frames);
  void jitterAround(Point centre, int radius);
  int dragsForFrame();

  // Helpers.
  int objectCount() const;
  int targetObjects() const;
  bool offHandles(Point p) const;
  Point tablePoint();
  Point bandPoint();
  Point outsidePoint();
  TMenu* menuAt(Point centre) const;
  void countChoicesAndAvoidExit();
  bool kindOf(const Tangible* t, HandleKind& kind) const;
  void checkCoverage();
  void printSummary() const;

  Options opt;
  Rng rng;
  ofAppHeadlessWindow window;
  testApp* app = nullptr;
  Invariants invariants;

  long long frameNo = 0;
  long long events = 0;
  // Presses not yet matched by a release. press uses this count modulo 3 as the button index, so
  // nested presses use different buttons.
  int buttons = 0;
  Point pointer{640, 512};
  int width;   // the window's current size
  int height;

  // A ring buffer: logNext is the oldest slot and the next one to overwrite.
  LoggedEvent log[48] = {};
  int logNext = 0;

  // What the run did, for the summary and the coverage check.
  long long presses = 0, drags = 0, releases = 0, strayReleases = 0, strayDrags = 0;
  long long holds = 0, releasesBeforeMenu = 0, holdsDraggedAway = 0, secondPresses = 0, doubleReleases = 0;
  long long modeMenus = 0, systemMenus = 0;
  int menuOpenMin = 1 << 30, menuOpenMax = 0;
  std::map<int, long long> choices;
  long long grabs[KindCount] = {};
  long long drops[KindCount][DestinationCount] = {};
  long long resizes = 0;
};

// Spreads the event budget evenly over the frame budget and returns how many drag samples this
// frame should get. For example, with 1,000,000 events over 100,000 frames at frameNo 9, the
// target is 100. With 40 events done the deficit is 60, giving 60 to 62 drags, capped at 60. A run
// that is ahead of target gets 0 or 1.
int Driver::dragsForFrame() {
  const double target = static_cast<double>(opt.events) * static_cast<double>(frameNo + 1) /
                        static_cast<double>(opt.frames);
  const long long deficit = static_cast<long long>(target) - events;
  if (deficit <= 0) return rng.below(2);
  return static_cast<int>(std::min<long long>(deficit + rng.below(3), 60));
}

// Every input method logs the event, moves the tracked pointer and counts toward the event budget.
void Driver::press(int x, int y) {
  log[logNext] = {frameNo, 'P', x, y};
  logNext = (logNext + 1) % 48;
  window.press(x, y, buttons % 3);
  buttons++;
  pointer = {x, y};
  events++;
  presses++;
}

// Drags always carry button 0. A drag sent with no button down is counted as stray but still
// delivered.
void Driver::drag(int x, int y) {
  log[logNext] = {frameNo, 'D', x, y};
  logNext = (logNext + 1) % 48;
  window.drag(x, y, 0);
  if (buttons == 0) strayDrags++;
  pointer = {x, y};
  events++;
  drags++;
}

// Menus report their selection on a release, so any EXIT selection is steered away first. This may
// itself send drags and run frames. A release with no button down is stray, and buttons never goes
// below zero.
void Driver::release(int x, int y) {
  countChoicesAndAvoidExit();
  log[logNext] = {frameNo, 'R', x, y};
  logNext = (logNext + 1) % 48;
  window.release(x, y, 0);
  if (buttons == 0) {
    strayReleases++;
  } else {
    buttons--;
  }
  pointer = {x, y};
  events++;
  releases++;
}

// The checks receive the frame number after it has been incremented. framesDone is updated as
// well, so the exit handler reports the frame that just ran.
void Driver::frame() {
  window.frame();
  mixOneFrameOfSound();
  frameNo++;
  framesDone = frameNo;
  std::string fault = invariants.afterFrame(app, frameNo);
  if (!fault.empty()) fail(fault);
  if (opt.progress > 0 && frameNo % opt.progress == 0) {
    std::printf("soak: frame %lld, %lld events, %d objects, %zu handles, %d voices\n", frameNo, events,
                objectCount(), app->manager->tangibles.size(), voicesInUse(app));
    std::fflush(stdout);
  }
}

// Prints the log from oldest to newest, skipping unused slots. It then exits with _Exit(1), so no
// teardown or exit check runs after a failure.
void Driver::fail(const std::string& what) {
  std::fprintf(stderr, "soak: FAIL at frame %lld after %lld events (seed %llu): %s\n", frameNo, events, opt.seed,
               what.c_str());
  std::fprintf(stderr, "soak: the last pointer events (frame, kind, x, y):\n");
  for (int i = 0; i < 48; i++) {
    const LoggedEvent& e = log[(logNext + i) % 48];
    if (e.kind) std::fprintf(stderr, "  %lld %c %d %d\n", e.frame, e.kind, e.x, e.y);
  }
  std::fflush(stderr);
  std::_Exit(1);
}

// The run passes through phases of a sparse and a crowded table.
int Driver::targetObjects() const {
  // Six phases of 7000 frames each, repeating. For example, frame 15000 gives (15000 / 7000) % 6 =
  // 2, a target of 48 objects.
  static const int targets[] = {6, 24, 48, 12, 64, 2};
  return targets[(frameNo / 7000) % 6];
}

int Driver::objectCount() const {
  const BBouncer* b = app->bouncer;
  return static_cast<int>(b->bangs.size() + b->walls.size() + b->strings.size());
}

// True when no handle's square covers p. A press there starts a hold instead of grabbing a handle.
bool Driver::offHandles(Point p) const {
  for (Tangible* t : app->manager->tangibles) {
    if (t->isPointOver(static_cast<float>(p.x), static_cast<float>(p.y))) return false;
  }
  return true;
}

// A point between the bands on both axes, from kBandWidth to the size minus kBandWidth.
Point Driver::tablePoint() {
  return {rng.between(kBandWidth, width - kBandWidth), rng.between(kBandWidth, height - kBandWidth)};
}

// Picks one of the four sides, then a point from the window's edge to the band's innermost pixel
// on that side.
Point Driver::bandPoint() {
  const int w = width;
  const int h = height;
  // The band's innermost pixels (see isInBand).
  const int left = kBandWidth - 1, right = w - kBandWidth + 1, top = kBandWidth - 1, bottom = h - kBandWidth + 1;
  switch (rng.below(4)) {
    case 0: return {rng.between(0, left), rng.between(0, h - 1)};
    case 1: return {rng.between(right, w - 1), rng.between(0, h - 1)};
    case 2: return {rng.between(0, w - 1), rng.between(0, top)};
    default: return {rng.between(0, w - 1), rng.between(bottom, h - 1)};
  }
}

// A point up to 400 pixels beyond one side of the window, and up to 200 past the corners along
// that side.
Point Driver::outsidePoint() {
  const int w = width;
  const int h = height;
  switch (rng.below(4)) {
    case 0: return {rng.between(-400, -1), rng.between(-200, h + 200)};
    case 1: return {rng.between(w, w + 400), rng.between(-200, h + 200)};
    case 2: return {rng.between(-200, w + 200), rng.between(-400, -1)};
    default: return {rng.between(-200, w + 200), rng.between(h, h + 400)};
  }
}

// Looks up the menu centred at the given point in the table.
TMenu* Driver::menuAt(Point centre) const { return menuCentredAt(*app->manager, centre.x, centre.y); }

// Every listed menu of pointer 0 reports its last drawn selection on the next
// release, open or already closed. Counts those choices; never lets "EXIT"
// through: its slice is steered off first.
void Driver::countChoicesAndAvoidExit() {
  // Finds a pointer-0 menu whose selection is EXIT. An open one is dragged to its centre, and a
  // frame runs so that the drawn selection changes. Five attempts (0 to 4) are allowed before
  // failing. The counting loop then counts any selection out of range as MenuNone.
  for (int attempt = 0;; attempt++) {
    TMenu* exiting = nullptr;
    for (TMenu* m : app->manager->menus) {
      const int n = static_cast<int>(m->items.size());
      if (m->pointerId == 0 && m->selected >= 0 && m->selected < n && m->items[m->selected].type == MenuExit) exiting = m;
    }
    if (!exiting) break;
    if (attempt > 4) fail("a menu keeps \"EXIT\" selected after its pointer moved to the centre");
    if (exiting->active) drag(static_cast<int>(exiting->x), static_cast<int>(exiting->y));
    frame();
  }
  for (TMenu* m : app->manager->menus) {
    if (m->pointerId != 0) continue;
    const int n = static_cast<int>(m->items.size());
    choices[(m->selected >= 0 && m->selected < n) ? m->items[m->selected].type : MenuNone]++;
  }
}

// Searches bangs, then walls, then strings, and reports the first role in which t appears.
bool Driver::kindOf(const Tangible* t, HandleKind& kind) const {
  auto found = [&](HandleKind k) {
    kind = k;
    return true;
  };
  for (BBang* b : app->bouncer->bangs) {
    if (b->body == t) return found(BangBody);
    if (b->head == t) return found(BangHead);
  }
  for (BWall* w : app->bouncer->walls) {
    if (w->start == t) return found(WallStart);
    if (w->end == t) return found(WallEnd);
  }
  for (BString* s : app->bouncer->strings) {
    if (s->start == t) return found(StringStart);
    if (s->end == t) return found(StringEnd);
  }
  return false;
}

// Moves the pointer to `to` over `frames` frames, with as many drag samples
// in each frame as the event budget asks for.
void Driver::dragPath(Point to, int frames) {
  // Splits the straight path into one segment per frame and spaces that frame's samples evenly up
  // to the segment's end. For example, with 2 frames of 2 samples each, t runs 0.25 and 0.5, then
  // a frame, then 0.75 and 1.0, then a frame. A frame with no samples can leave the pointer short
  // of the target, so a last drag lands exactly on to.
  const Point from = pointer;
  for (int f = 1; f <= frames; f++) {
    const double a = static_cast<double>(f - 1) / frames;
    const double b = static_cast<double>(f) / frames;
    const int n = dragsForFrame();
    for (int i = 1; i <= n; i++) {
      const double t = a + (b - a) * i / n;
      drag(static_cast<int>(std::lround(from.x + (to.x - from.x) * t)),
           static_cast<int>(std::lround(from.y + (to.y - from.y) * t)));
    }
    frame();
  }
  if (pointer.x != to.x || pointer.y != to.y) drag(to.x, to.y);
}

// Drag samples within `radius` pixels of `centre`, then a frame.
void Driver::jitterAround(Point centre, int radius) {
  // Rejection sampling: offsets outside the disc of the given radius are drawn again, so every
  // sample stays within radius of centre.
  const int n = dragsForFrame();
  for (int i = 0; i < n; i++) {
    int dx, dy;
    do {
      dx = rng.between(-radius, radius);
      dy = rng.between(-radius, radius);
    } while (dx * dx + dy * dy > radius * radius);
    drag(centre.x + dx, centre.y + dy);
  }
  frame();
}

// A kind is chosen uniformly among the kinds present, then a handle within that kind. Rare kinds
// are therefore grabbed as often as common ones. With no handles at all, the gesture becomes a
// table menu instead.
void Driver::gestureGrab() {
  // A kind present on the table, then one of its handles.
  std::vector<std::pair<Tangible*, HandleKind>> byKind[KindCount];
  for (BBang* b : app->bouncer->bangs) {
    byKind[BangBody].push_back({b->body, BangBody});
    byKind[BangHead].push_back({b->head, BangHead});
  }
  for (BWall* w : app->bouncer->walls) {
    byKind[WallStart].push_back({w->start, WallStart});
    byKind[WallEnd].push_back({w->end, WallEnd});
  }
  for (BString* s : app->bouncer->strings) {
    byKind[StringStart].push_back({s->start, StringStart});
    byKind[StringEnd].push_back({s->end, StringEnd});
  }
  std::vector<int> present;
  for (int k = 0; k < KindCount; k++)
    if (!byKind[k].empty()) present.push_back(k);
  if (present.empty()) return gestureMenu(false);
  const auto& pool = byKind[present[rng.below(static_cast<int>(present.size()))]];
  Tangible* target = pool[rng.below(static_cast<int>(pool.size()))].first;

  // A point of its square, now and then on the square's very edge.
  const float half = target->side / 2;
  // Rounding can put the chosen point just off the square. The fallback is the rounded-up centre,
  // and when that misses too the gesture ends without a press.
  Point p{static_cast<int>(std::lround(target->x + rng.uniform(-half, half))),
          static_cast<int>(std::lround(target->y + rng.uniform(-half, half)))};
  // The outermost pixel column of the square, left or right.
  if (rng.chance(0.1))
    p.x = static_cast<int>(rng.chance(0.5) ? std::floor(target->x + half) : std::ceil(target->x - half));
  if (!target->isPointOver(static_cast<float>(p.x), static_cast<float>(p.y)))
    p = {static_cast<int>(std::ceil(target->x)), static_cast<int>(std::ceil(target->y))};
  if (!target->isPointOver(static_cast<float>(p.x), static_cast<float>(p.y))) return;
  press(p.x, p.y);

  // The handle the table actually gave (a later one may overlap).
  Tangible* held = nullptr;
  // When several handles report grabbed, the last one in the table's list counts as the one held.
  // A press that grabs nothing, or a handle no object owns, fails the run.
  for (Tangible* t : app->manager->tangibles)
    if (t->grabbed) held = t;
  HandleKind kind = BangBody;
  if (!held || !kindOf(held, kind)) fail("a press on a handle's square grabbed no handle");
  grabs[kind]++;

  // Only a bang head can go near its own body; any other kind goes to the table instead.
  Destination where = static_cast<Destination>(rng.below(DestinationCount));
  if (where == NearBody && kind != BangHead) where = OnTable;
  // A full table sends its handles to the band more often.
  // The table's population follows the run's current target: below it,
  // most drops that would end an object land on the table instead.
  const bool removing = where == IntoBand || where == PastEdge || where == ZeroRowColumn;
  // Below the population target, 70% of removing drops become table drops. More than 10 objects
  // above target, half of all drops go into the band.
  if (objectCount() < targetObjects() && removing && rng.chance(0.7)) where = OnTable;
  if (objectCount() > targetObjects() + 10 && rng.chance(0.5)) where = IntoBand;
  Point to;
  switch (where) {
    case OnTable: to = tablePoint(); break;
    case IntoBand: to = bandPoint(); break;
    case PastEdge: to = outsidePoint(); break;
    case ZeroRowColumn:
      // Drops onto pixel row 0 or column 0 of the window.
      to = rng.chance(0.5) ? Point{0, rng.between(0, height - 1)} : Point{rng.between(0, width - 1), 0};
      break;
    case BandAndBack: to = bandPoint(); break;
    case NearBody: {
      BBang* owner = nullptr;
      for (BBang* b : app->bouncer->bangs)
        if (b->head == held) owner = b;
      const double angle = rng.uniform(0, 2 * OF_PI);
      const double distance = rng.uniform(0, 49);
      // owner is always found here, because where stays NearBody only when the held handle is a
      // bang head. The point lies within 49 pixels of the owner's body.
      to = pointAtRadians(owner->body->x, owner->body->y, angle, distance);
      break;
    }
    case StayPut:
    case DestinationCount: to = pointer; break;
  }
  // The drag takes from 1 to 25 frames.
  dragPath(to, rng.between(1, 25));
  // The handle waits in the band for 0 to 5 frames, then returns to the table with the button
  // still down.
  if (where == BandAndBack) {
    for (int i = rng.between(0, 5); i > 0; i--) frame();
    dragPath(tablePoint(), rng.between(1, 10));
  }
  // A pointer already past the left or top edge drags its second button to a table point instead
  // of staying where it is.
  if (rng.chance(0.03)) {
    // A second button goes down where the pointer is.
    secondPresses++;
    press(pointer.x, pointer.y);
    dragPath(pointer.x < 0 || pointer.y < 0 ? tablePoint() : pointer, rng.between(1, 3));
    release(pointer.x, pointer.y);
  }
  // 30% of drops wait 1 to 5 frames before the release.
  for (int i = rng.chance(0.3) ? rng.between(1, 5) : 0; i > 0; i--) frame();
  release(pointer.x, pointer.y);
  // Counts the destination after the population adjustments, which is the one the coverage check
  // reads.
  drops[kind][where]++;
  // A second release with no button down, which is counted as stray.
  if (rng.chance(0.03)) {
    doubleReleases++;
    release(pointer.x, pointer.y);
  }
}

// Tries 20 points that lie off every handle, and skips the gesture silently when none is found.
void Driver::gestureMenu(bool inBand) {
  Point p{};
  bool found = false;
  for (int tries = 0; tries < 20 && !found; tries++) {
    p = inBand ? bandPoint() : tablePoint();
    found = offHandles(p);
  }
  if (!found) return;
  press(p.x, p.y);
  holds++;

  // Some holds end before their menu opens: released, or dragged away.
  const int lastBeforeMenu = kFramesUntilMenu - 1;
  const int releaseAt = rng.chance(0.08) ? rng.between(0, lastBeforeMenu) : -1;
  const int dragAwayAt = releaseAt < 0 && rng.chance(0.05) ? rng.between(0, lastBeforeMenu) : -1;
  TMenu* menu = nullptr;
  int waited = 0;
  // Each wait is one frame of jitter inside the hold radius, followed by a look for the menu. The
  // menu must appear within 20 frames.
  for (; waited < 20 && !menu; waited++) {
    if (waited == releaseAt) {
      releasesBeforeMenu++;
      release(pointer.x, pointer.y);
      return;
    }
    if (waited == dragAwayAt) {
      holdsDraggedAway++;
      const double angle = rng.uniform(0, 2 * OF_PI);
      // The distance always lies beyond kHoldRadius. After returning to the press point the driver
      // waits kFramesUntilMenu + 2 frames, and no menu may appear in that time.
      const double distance = rng.uniform(kHoldRadius + 1, 300);
      // One sample beyond the hold's reach ends it; coming back does not
      // bring it back.
      const Point away = pointAtRadians(p.x, p.y, angle, distance);
      drag(away.x, away.y);
      dragPath(p, rng.between(1, 12));
      for (int i = 0; i < kFramesUntilMenu + 2; i++) frame();
      if (menuAt(p)) fail("a hold dragged more than " + std::to_string(kHoldRadius) + " pixels away still opened its menu");
      release(pointer.x, pointer.y);
      return;
    }
    jitterAround(p, kHoldRadius);
    menu = menuAt(p);
  }
  if (!menu) fail("a hold kept within " + std::to_string(kHoldRadius) + " pixels of its press point opened no menu in 20 frames");
  menuOpenMin = std::min(menuOpenMin, waited);
  menuOpenMax = std::max(menuOpenMax, waited);
  // A menu with exactly two entries counts as a system menu; any other counts as a mode menu.
  const bool system = menu->items.size() == 2;
  (system ? systemMenus : modeMenus)++;

  // The choice: a slice (never "EXIT"), the dead centre, or outside the disc.
  const int objects = objectCount();
  // Weighted choice among the entries other than EXIT, plus the centre and a point outside the
  // disc at 0.3 each. CLEAR weighs 0.1 on a sparse table, 4 on an overfull one, and 0.5 otherwise.
  // Object entries weigh 3 when sparse and 0.4 otherwise. The first option whose weight exceeds
  // what remains of pick wins. Outside the disc is the fallback if rounding exhausts pick.
  std::vector<std::pair<int, double>> options;  // slice index or -1 centre, -2 outside; weight
  const int n = static_cast<int>(menu->items.size());
  for (int i = 0; i < n; i++) {
    const int type = menu->items[i].type;
    if (type == MenuExit) continue;
    double weight = 1;
    const bool few = objects < targetObjects();
    if (type == MenuClear) weight = few ? 0.1 : objects > targetObjects() + 10 ? 4 : 0.5;
    if (type >= MenuBang) weight = few ? 3 : 0.4;
    options.push_back({i, weight});
  }
  options.push_back({-1, 0.3});
  options.push_back({-2, 0.3});
  double total = 0;
  for (const auto& o : options) total += o.second;
  double pick = rng.uniform(0, total);
  int slice = options.back().first;
  for (const auto& o : options) {
    if (pick < o.second) {
      slice = o.first;
      break;
    }
    pick -= o.second;
  }
  double degrees = rng.uniform(0, 360);
  double distance = 0;
  if (slice >= 0) {
    // The point stays 4 degrees inside the slice's borders and 12 to kMenuRadius - 8 pixels from
    // the centre. For example, with 4 slices, slice 1 spans 94 to 176 degrees.
    const double width = 360.0 / n;
    degrees = rng.uniform(width * slice + 4, width * (slice + 1) - 4);
    distance = rng.uniform(12, kMenuRadius - 8);
  } else if (slice == -2) {
    distance = rng.uniform(kMenuRadius + 1, 260);
  } else {
    // The dead centre, within 1.4 pixels.
    distance = rng.uniform(0, 1.4);
  }
  const Point to = pointAt(p.x, p.y, degrees, distance);
  dragPath(to, rng.between(1, 6));
  // When the last drag fell after the last frame, one more frame draws the selection under the
  // pointer.
  if (pointer.x != to.x || pointer.y != to.y) frame();
  for (int i = rng.chance(0.3) ? rng.between(1, 4) : 0; i > 0; i--) frame();
  // 10% of choices make one more move after the last frame. The release then reports what that
  // frame showed.
  if (rng.chance(0.1)) {
    // A last move after the last drawn frame: the release reports what that
    // frame showed.
    drag(pointer.x + rng.between(-150, 150), pointer.y + rng.between(-150, 150));
  }
  // A second button pressed and released over the menu, each followed by a frame.
  if (rng.chance(0.03)) {
    secondPresses++;
    press(pointer.x, pointer.y);
    frame();
    release(pointer.x, pointer.y);
    frame();
  }
  release(pointer.x, pointer.y);
  // A second release before any frame. The closed menu is still listed and reports again, which
  // the choice count records.
  if (rng.chance(0.04)) {
    // Another button's release before the next frame: the closed menu,
    // still listed, reports again.
    doubleReleases++;
    release(pointer.x, pointer.y);
  }
}

// Four kinds of noise, chosen uniformly: a wander, a lone release, drags with no button down, and
// quick repeated presses.
void Driver::gestureNoise() {
  switch (rng.below(4)) {
    case 0: {
      // Press anywhere, wander anywhere, release.
      press(rng.between(0, width - 1), rng.between(0, height - 1));
      for (int f = rng.between(0, 8); f > 0; f--) {
        for (int i = dragsForFrame(); i > 0; i--)
          drag(rng.between(-100, width + 100), rng.between(-100, height + 100));
        frame();
      }
      release(pointer.x, pointer.y);
      break;
    }
    case 1:
      // A release with no button down.
      release(rng.between(0, width - 1), rng.between(0, height - 1));
      frame();
      break;
    case 2:
      // Motion reported as a drag with no button down.
      for (int i = rng.between(1, 6); i > 0; i--) drag(rng.between(0, width - 1), rng.between(0, height - 1));
      frame();
      break;
    default: {
      // Press and release between two frames, then again on the same spot.
      const Point p{rng.between(0, width - 1), rng.between(0, height - 1)};
      press(p.x, p.y);
      release(p.x, p.y);
      press(p.x, p.y);
      frame();
      release(p.x, p.y);
      break;
    }
  }
}

// Between 1 and 40 frames with no input.
void Driver::gestureIdle() {
  for (int f = rng.between(1, 40); f > 0; f--) frame();
}

// The window changes size (as when it goes full screen): the table follows
// the size it reads in every frame.
void Driver::gestureResize() {
  // Half of all resizes return to the starting size; the others pick one of four fixed sizes.
  static const Point sizes[] = {{800, 600}, {1920, 1200}, {1280, 1024}, {1024, 768}};
  const Point size = rng.chance(0.5) ? Point{opt.width, opt.height} : sizes[rng.below(4)];
  width = size.x;
  height = size.y;
  window.setSize(width, height);
  resizes++;
  frame();
}

// Lists every required event the run never produced, and fails with all of them at once. An EXIT
// choice is counted as missing coverage too.
void Driver::checkCoverage() {
  std::vector<std::string> missing;
  auto need = [&](bool ok, const std::string& what) {
    if (!ok) missing.push_back(what);
  };
  need(modeMenus > 0, "a mode menu opened");
  need(systemMenus > 0, "a system menu opened");
  need(choices[MenuClear] > 0, "\"CLEAR\" chosen");
  need(choices[MenuBang] > 0, "\"bang\" chosen");
  need(choices[MenuWall] > 0, "\"wall\" chosen");
  need(choices[MenuString] > 0, "\"string\" chosen");
  need(choices[MenuNone] > 0, "a menu released with nothing selected");
  need(choices[MenuExit] == 0, "no \"EXIT\"");
  need(releasesBeforeMenu > 0, "a release before the menu opened");
  need(holdsDraggedAway > 0, "a hold dragged away");
  need(doubleReleases > 0, "a second release");
  for (int k = 0; k < KindCount; k++) {
    need(drops[k][IntoBand] > 0, std::string(kKindNames[k]) + " dropped in the band");
    need(drops[k][PastEdge] > 0, std::string(kKindNames[k]) + " dragged past the window's edge");
    need(drops[k][OnTable] > 0, std::string(kKindNames[k]) + " dragged on the table");
  }
  if (missing.empty()) return;
  std::string text = "the run did not cover:";
  for (const std::string& m : missing) text += " [" + m + "]";
  fail(text);
}

// Totals from the driver and the peak values from the Invariants.
void Driver::printSummary() const {
  std::printf("soak: seed %llu, %lld frames, %lld pointer events (%lld presses, %lld drags, %lld releases)\n",
              opt.seed, frameNo, events, presses, drags, releases);
  std::printf("soak: holds %lld (released early %lld, dragged away %lld), menus opened: mode %lld, system %lld "
              "(after %d..%d frames)\n",
              holds, releasesBeforeMenu, holdsDraggedAway, modeMenus, systemMenus, menuOpenMin, menuOpenMax);
  auto chosen = [&](int type) {
    const auto it = choices.find(type);
    return it == choices.end() ? 0LL : it->second;
  };
  std::printf("soak: choices reported: none %lld, CLEAR %lld, bang %lld, wall %lld, string %lld, EXIT %lld\n",
              chosen(MenuNone), chosen(MenuClear), chosen(MenuBang), chosen(MenuWall), chosen(MenuString),
              chosen(MenuExit));
  std::printf("soak: second presses %lld, second releases %lld, stray releases %lld, stray drags %lld, "
              "window resizes %lld\n",
              secondPresses, doubleReleases, strayReleases, strayDrags, resizes);
  for (int k = 0; k < KindCount; k++) {
    std::printf("soak: %-12s grabbed %6lld, dropped:", kKindNames[k], grabs[k]);
    for (int d = 0; d < DestinationCount; d++) std::printf(" %s %lld,", kDestinationNames[d], drops[k][d]);
    std::printf("\n");
  }
  std::printf("soak: most at once: %d objects, %d handles, %d balls in a bang (%d at period 25), %d voices\n",
              invariants.maxObjects, invariants.maxHandles, invariants.maxBallsPerBang,
              invariants.maxBallsAtPeriod25, invariants.maxVoices);
}

// The exit handler is registered before any setup, and test sound output is chosen before the
// window is set up. The kit's random generator is seeded from the same seed, so the application's
// own randomness repeats as well. Of every 100 rolls: menus get 45 when the table is below target
// and 25 otherwise, band menus the next 8, and grabs run up to 82. Noise covers 82 to 91, idle
// covers 92 to 98, and roll 99 idles 90% of the time and resizes 10% of the time.
int Driver::run() {
  std::atexit(onProcessExit);
  useTestSoundOutput();
  ofSetupOpenGL(&window, opt.width, opt.height, OF_FULLSCREEN);
  app = new testApp();
  ofRunApp(app);
  ofSeedRandom(static_cast<unsigned>(opt.seed));
  frame();  // the first displayed frame; pointer input counts from here

  while (frameNo < opt.frames || events < opt.events) {
    const int roll = rng.below(100);
    const int menus = objectCount() < targetObjects() ? 45 : 25;
    if (roll < menus) {
      gestureMenu(false);
    } else if (roll < menus + 8) {
      gestureMenu(true);
    } else if (roll < 82) {
      gestureGrab();
    } else if (roll < 92) {
      gestureNoise();
    } else if (roll < 99 || !rng.chance(0.1)) {
      gestureIdle();
    } else {
      gestureResize();
    }
  }
  while (buttons > 0) release(pointer.x, pointer.y);
  // With every button released first, this final frame sees no held pointer.
  frame();
  // A run long enough is expected to have done every kind of gesture.
  if (opt.frames >= 15000) checkCoverage();

  // Afterwards both the application pointer and every core listener must be gone, and the sound
  // system must report nothing left over.
  window.close();  // the exit hook, as at the process's end
  if (ofGetAppPtr() != nullptr) fail("the exit hook left the application alive");
  if (!coreEventsEmpty()) fail("listeners outlived the application: " + coreListenerCounts());
  std::string sound = soundAfterExit();
  if (!sound.empty()) fail(sound);
  printSummary();
  std::printf("soak: PASS\n");
  std::fflush(stdout);
  finished = true;
  return 0;
}

}  // namespace

// Entry point: builds a driver and runs it. A failure never returns here, because it leaves
// through _Exit.
int runSoak(const Options& options) {
  Driver driver(options);
  return driver.run();
}

}  // namespace soak
