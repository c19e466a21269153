/*
 * Checks, once per frame, that the application's state is consistent, and stops at the first
 * broken rule, whose text it returns. afterFrame works in stages: it matches the instrument's
 * objects to the table's handles one to one, then checks each handle's grab state and position,
 * the open menus and holds, the kit's event listener counts, dead objects, each bang's period and
 * balls, and the total of sounding voices. Two pieces of state carry over between calls, the dead
 * objects and each bang's period history. So calls must come in frame order, once per frame. The
 * running maxima are raised only when every check passes.
 */
#include "Invariants.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "BBall.h"
#include "BBang.h"
#include "BBouncer.h"
#include "BString.h"
#include "BWall.h"
#include "ListenerCount.h"
#include "TManager.h"
#include "ofAppRunner.h"
#include "ofSoundPlayerInternal.h"
#include "testApp.h"

namespace soak {

namespace {

// Upper limit on the voices summed over all wall and string players by voicesInUse; going above it
// is a fault.
constexpr int kMaxVoices = 32;
// A ball lives through 480 updates after the one that launched it, and two
// launches of one bang are at least period + 1 updates apart.
constexpr int kBallUpdates = 480;

// The most balls a bang may hold at a period, which is the ceiling of 480 / (period + 1). At
// period 25: (480 + 25) / 26 = 19. At period 100: 580 / 101 = 5. At period 1000: 1480 / 1001 = 1.
// Period 25 gives the largest bound of any period the checks accept.
int ballBound(int period) { return (kBallUpdates + period) / (period + 1); }

// The first object that claimed a handle, kept so that a second claim can name both owners in its
// message.
struct Owner {
  const char* kind;
  const void* object;
};

// Names a handle by its address and position. snprintf cuts off text that will not fit in the
// 96-byte buffer.
std::string describe(const Tangible* t) {
  char text[96];
  std::snprintf(text, sizeof text, "handle %p at (%.1f, %.1f)", static_cast<const void*>(t), t->x, t->y);
  return text;
}

}  // namespace

// Reads the listener count of each of the seven kit core events through listenerCount. The text is
// used in fault messages here and by the driver after the application exits.
std::string coreListenerCounts() {
  std::ostringstream out;
  out << "pressed=" << listenerCount(ofEvents.mousePressed) << " dragged=" << listenerCount(ofEvents.mouseDragged)
      << " released=" << listenerCount(ofEvents.mouseReleased) << " moved=" << listenerCount(ofEvents.mouseMoved)
      << " keyPressed=" << listenerCount(ofEvents.keyPressed) << " keyReleased=" << listenerCount(ofEvents.keyReleased)
      << " exit=" << listenerCount(ofEvents.exit);
  return out.str();
}

// Covers the same seven events as coreListenerCounts, including exit, which afterFrame does not
// check.
bool coreEventsEmpty() {
  return listenerCount(ofEvents.mousePressed) == 0 && listenerCount(ofEvents.mouseDragged) == 0 &&
         listenerCount(ofEvents.mouseReleased) == 0 && listenerCount(ofEvents.mouseMoved) == 0 &&
         listenerCount(ofEvents.keyPressed) == 0 && listenerCount(ofEvents.keyReleased) == 0 &&
         listenerCount(ofEvents.exit) == 0;
}

// Only wall and string players count; a null sound pointer adds nothing. Bangs are not included.
int voicesInUse(testApp* app) {
  int voices = 0;
  for (BWall* w : app->bouncer->walls) voices += w->sound ? ofSoundGetVoiceCount(*w->sound) : 0;
  for (BString* s : app->bouncer->strings) voices += s->sound ? ofSoundGetVoiceCount(*s->sound) : 0;
  return voices;
}

// Each check returns as soon as it fails. deadLastFrame and bangs are swapped in only after their
// stages pass, and the maxima are updated only at the very end.
std::string Invariants::afterFrame(testApp* app, long frame) {
  std::ostringstream fault;
  TManager* manager = app->manager;
  BBouncer* bouncer = app->bouncer;
  // Without both objects none of the later checks can run.
  if (!manager || !bouncer) return "the application has no table or no instrument";

  // Each handle on the table belongs to exactly one object of the instrument,
  // and each object's handles are on the table.
  std::map<const Tangible*, Owner> owners;
  // Records t as owned by object. A null handle, or one already claimed by another object, writes
  // the fault and returns false, which ends the loop that called it.
  auto claim = [&](const Tangible* t, const char* kind, const void* object) {
    if (!t) {
      fault << kind << " " << object << " has a null handle";
      return false;
    }
    auto found = owners.find(t);
    if (found != owners.end()) {
      fault << describe(t) << " belongs to both " << found->second.kind << " " << found->second.object << " and "
            << kind << " " << object;
      return false;
    }
    owners[t] = {kind, object};
    return true;
  };
  std::set<const void*> objects;
  // Rejects a null or repeated object pointer. The set it fills also gives the object count used
  // for maxObjects.
  auto listed = [&](const void* object, const char* kind) {
    if (!object) {
      fault << "the instrument lists a null " << kind;
      return false;
    }
    if (!objects.insert(object).second) {
      fault << kind << " " << object << " is listed twice";
      return false;
    }
    return true;
  };
  // The conditions short-circuit: a bang's handles are claimed only after the bang itself is
  // accepted, and the head only after the body.
  for (BBang* b : bouncer->bangs) {
    if (!listed(b, "bang") || !claim(b->body, "bang body of", b) || !claim(b->head, "bang head of", b))
      return fault.str();
  }
  for (BWall* w : bouncer->walls) {
    if (!listed(w, "wall") || !claim(w->start, "wall start of", w) || !claim(w->end, "wall end of", w))
      return fault.str();
  }
  for (BString* s : bouncer->strings) {
    if (!listed(s, "string") || !claim(s->start, "string start of", s) || !claim(s->end, "string end of", s))
      return fault.str();
  }
  // This is the table's side of the one-to-one match. Every handle on the table must have an owner
  // here, and the next loop requires every owned handle to be on the table. Both sides are free of
  // duplicates, so together the two loops give an exact match.
  std::set<const Tangible*> onTable;
  for (const Tangible* t : manager->tangibles) {
    if (!t) return "the table lists a null handle";
    if (!onTable.insert(t).second) return "the table lists " + describe(t) + " twice";
    if (owners.find(t) == owners.end()) return "the table holds " + describe(t) + ", which belongs to no object";
  }
  // An object handle that no longer appears in the table's list is caught here.
  for (const auto& entry : owners) {
    if (onTable.find(entry.first) == onTable.end()) {
      fault << entry.second.kind << " " << entry.second.object << " holds handle " << entry.first
            << ", which is not on the table";
      return fault.str();
    }
  }

  // Handles: grabbed exactly while they listen to the drag event, and inside
  // the window after the table's update (a bang's head may be moved past an
  // edge later in the same update, by its body).
  std::set<const Tangible*> heads;
  // Bang heads are exempt from the window check below, because their body may move them past an
  // edge after the table's update.
  for (BBang* b : bouncer->bangs) heads.insert(b->head);
  const float w = static_cast<float>(ofGetWidth());
  const float h = static_cast<float>(ofGetHeight());
  // Counts grabbed handles; each one adds one expected drag listener further down.
  int grabbed = 0;
  for (const Tangible* t : manager->tangibles) {
    // A grabbed handle must carry pointer id 0 and a free one must carry -1. Any other pairing is
    // a fault.
    if (t->grabbed) {
      grabbed++;
      if (t->pointerId != 0) return describe(t) + " is grabbed with pointer id " + std::to_string(t->pointerId);
    } else if (t->pointerId != -1) {
      return describe(t) + " is free with pointer id " + std::to_string(t->pointerId);
    }
    if (heads.count(t)) continue;
    // The whole square must lie inside the window. For example, a handle of side 40 in a window
    // 1280 wide needs x between 20 and 1260.
    const float half = t->side / 2;
    if (t->x < half || t->x > w - half || t->y < half || t->y > h - half)
      return describe(t) + " lies outside the window after the table's update";
  }

  // Menus: closed ones are gone after the update; each open one listens to
  // drag and release and is connected to the application once.
  for (TMenu* menu : manager->menus) {
    // A closed menu should already have been removed by the table's update.
    if (!menu) return "the table lists a null menu";
    if (!menu->active) return "a closed menu is still listed after the table's update";
    // Exactly one listener is allowed: none means the choice is lost, and two means it would be
    // reported twice.
    if (listenerCount(menu->menuEvent) != 1) {
      fault << "menu at (" << menu->x << ", " << menu->y << ") has " << listenerCount(menu->menuEvent)
            << " listeners on its choice event";
      return fault.str();
    }
    // A menu must have at least two entries.
    if (menu->items.size() < 2) return "a menu opened with fewer than two entries";
  }
  // A hold's count may reach kHoldUpdates + 1 but not pass it.
  for (const Delayer* d : manager->delayers) {
    if (!d) return "the table lists a null hold";
    // The update that reads kHoldUpdates + 1 opens the menu and ends the hold.
    if (d->frames > kHoldUpdates + 1) return "a hold was counted past the update that opens its menu";
  }

  // Kit events: the table listens to press, drag and release; every grabbed
  // handle to drag; every menu to drag and release; nobody else.
  const std::size_t menus = manager->menus.size();
  // The expected listener counts are derived from the table's state. For example, with 2 open
  // menus and 1 grabbed handle: pressed 1, dragged 1 + 2 + 1 = 4, released 1 + 2 = 3. Moved and
  // key events must have none; exit is not checked here.
  const std::size_t pressed = listenerCount(ofEvents.mousePressed);
  const std::size_t dragged = listenerCount(ofEvents.mouseDragged);
  const std::size_t released = listenerCount(ofEvents.mouseReleased);
  if (pressed != 1 || dragged != 1 + menus + grabbed || released != 1 + menus ||
      listenerCount(ofEvents.mouseMoved) != 0 || listenerCount(ofEvents.keyPressed) != 0 ||
      listenerCount(ofEvents.keyReleased) != 0) {
    fault << "kit event listeners (" << coreListenerCounts() << ") do not match the table (" << menus
          << " menus, " << grabbed << " grabbed handles): expected pressed=1 dragged=" << 1 + menus + grabbed
          << " released=" << 1 + menus;
    return fault.str();
  }

  // Dead objects are deleted by the next frame's update. (Nothing sets
  // `alive` back, so a live object at a dead one's address is a new one.)
  std::set<const void*> deadNow;
  // Collects this frame's dead objects of all three kinds into one set of addresses.
  for (BBang* b : bouncer->bangs)
    if (!b->alive) deadNow.insert(b);
  for (BWall* x : bouncer->walls)
    if (!x->alive) deadNow.insert(x);
  for (BString* x : bouncer->strings)
    if (!x->alive) deadNow.insert(x);
  // An object that was dead last frame and is still listed as dead now means it was never deleted.
  // A live object at a reused address does not match, because only dead ones are collected.
  for (const void* object : deadNow) {
    if (deadLastFrame.count(object)) {
      fault << "object " << object << ", marked dead in the previous frame, is still listed";
      return fault.str();
    }
  }
  // Next frame compares against this frame's dead set.
  deadLastFrame.swap(deadNow);

  // Bangs: the beat within its range, balls within the period's bound.
  std::map<const BBang*, BangHistory> seen;
  // Bangs that are no longer listed drop out of the history, because seen replaces bangs at the
  // end of this loop.
  for (BBang* b : bouncer->bangs) {
    const int period = b->period;
    const int balls = static_cast<int>(b->balls.size());
    // The period must be a multiple of 25 from 25 to 1000; for example, 50 passes and 60 fails.
    if (period < 25 || period > 1000 || period % 25 != 0) {
      fault << "bang " << b << " has period " << period;
      return fault.str();
    }
    // The beat counter must stay within 0 to period, inclusive.
    if (b->frameCount < 0 || b->frameCount > period) {
      fault << "bang " << b << " has frame count " << b->frameCount << " at period " << period;
      return fault.str();
    }
    // The history carries over only while the period is unchanged. A new bang, or a change of
    // period, restarts the clock at this frame.
    BangHistory history;
    auto known = bangs.find(b);
    if (known != bangs.end() && known->second.period == period) {
      history = known->second;
    } else {
      history.period = period;
      history.periodSince = frame;
    }
    seen[b] = history;
    // This bound holds at any time, because no accepted period allows more than ballBound(25) = 19
    // balls.
    if (balls > ballBound(25)) {
      fault << "bang " << b << " holds " << balls << " balls; no period allows more than " << ballBound(25);
      return fault.str();
    }
    // The bound for the current period applies only after 480 frames at that period, because balls
    // launched at an earlier, shorter period can still be alive before then. For example, at
    // period 100 more than 5 balls is a fault from 480 frames after the switch.
    if (frame - history.periodSince >= kBallUpdates && balls > ballBound(period)) {
      fault << "bang " << b << " holds " << balls << " balls after " << frame - history.periodSince
            << " frames at period " << period << " (at most " << ballBound(period) << ")";
      return fault.str();
    }
    // Each ball's life must lie from 0 to maxLife. Each ball in the list must also have a life at
    // least 26 greater than the ball before it, which is the shortest period plus one.
    for (std::size_t i = 0; i < b->balls.size(); i++) {
      const BBall* ball = b->balls[i];
      if (!ball) return "a bang lists a null ball";
      if (ball->life < 0 || ball->life > ball->maxLife) {
        fault << "bang " << b << " holds a ball with life " << ball->life;
        return fault.str();
      }
      if (i > 0 && ball->life - b->balls[i - 1]->life < 26) {
        fault << "bang " << b << " launched two balls " << ball->life - b->balls[i - 1]->life
              << " updates apart (at least 26 at any period)";
        return fault.str();
      }
    }
    // Peak readings for the summary. The period-25 figure shows whether the bound of 19 was
    // actually approached.
    maxBallsPerBang = std::max(maxBallsPerBang, balls);
    if (period == 25) maxBallsAtPeriod25 = std::max(maxBallsAtPeriod25, balls);
  }
  bangs.swap(seen);

  // The voice limit is checked last, after all structural checks have passed.
  const int voices = voicesInUse(app);
  if (voices > kMaxVoices) {
    fault << voices << " voices in use (at most " << kMaxVoices << ")";
    return fault.str();
  }
  maxVoices = std::max(maxVoices, voices);
  // The object count comes from the listed set built during the ownership check.
  maxObjects = std::max(maxObjects, static_cast<int>(objects.size()));
  maxHandles = std::max(maxHandles, static_cast<int>(manager->tangibles.size()));
  return "";
}

}  // namespace soak
