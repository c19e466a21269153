/*
 * Keeps the bouncer's three lists of bangs, walls and strings. Each add call allocates an object
 * into its list, and update runs one pass over walls, then strings, then bangs, deleting the
 * entries marked dead. Draw shows bangs first, then walls, then strings. Cleanup deletes every
 * object; the destructor calls it.
 */
#include "BBouncer.h"

#include "BBang.h"
#include "BString.h"
#include "BWall.h"

namespace {
template <typename T>
void drawPass(std::vector<T*>& list) {
  for (T* object : list) object->draw();
}

template <typename T>
void deleteAll(std::vector<T*>& list) {
  for (T* object : list) delete object;
  // Emptying the list means a later cleanup, such as the destructor's after an explicit call,
  // deletes nothing twice.
  list.clear();
}
}  // namespace

BBouncer::BBouncer(TManager* m) : manager(m) {
  // Starts the sound system at start-up: the first sample load of the run.
  delete new BWall(manager, 0, 0);
}

BBouncer::~BBouncer() { cleanup(); }

void BBouncer::cleanup() {
  deleteAll(bangs);
  deleteAll(walls);
  deleteAll(strings);
}

void BBouncer::addBang(float x, float y) { bangs.push_back(new BBang(this, manager, x, y)); }
void BBouncer::addWall(float x, float y) { walls.push_back(new BWall(manager, x, y)); }
void BBouncer::addString(float x, float y) { strings.push_back(new BString(manager, x, y)); }

// Bangs go last, so they meet walls and strings already updated this frame, with the dead ones
// already erased.
void BBouncer::update() {
  updateWalls();
  updateStrings();
  updateBangs();
}

void BBouncer::draw() {
  drawBangs();
  drawWalls();
  drawStrings();
}

void BBouncer::updateBangs() { bUpdatePass(bangs); }
void BBouncer::updateWalls() { bUpdatePass(walls); }
void BBouncer::updateStrings() { bUpdatePass(strings); }
void BBouncer::drawBangs() { drawPass(bangs); }
void BBouncer::drawWalls() { drawPass(walls); }
void BBouncer::drawStrings() { drawPass(strings); }
