/*
 * Turns mouse presses, drags and releases into grabs of handles and press-and-hold gestures, and
 * owns every handle, menu and pending hold it creates. A press over a handle goes to that handle;
 * elsewhere it starts a Delayer, which update() ages once a frame. A hold that lasts long enough
 * opens a menu built from the current items. In the border band it opens a CLEAR/EXIT menu
 * instead, with the app's items saved before and restored after. A menu that is no longer active
 * is unhooked from the app and freed at the next update.
 */
#include "TManager.h"

#include "Band.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "testApp.h"

TManager::TManager(testApp* owner) : app(owner) {
  ofAddListener(ofEvents.mousePressed, this, &TManager::mousePressed);
  // Only drags reach mouseMoved, so a hold is dropped by dragging away from it and never by a
  // plain move.
  ofAddListener(ofEvents.mouseDragged, this, &TManager::mouseMoved);
  ofAddListener(ofEvents.mouseReleased, this, &TManager::mouseReleased);
}

// By now the app has taken every object off the table; what is still listed
// (open menus, holds) is freed so that nothing outlives the table. On "EXIT"
// the menu that delivered the choice is among them: the process is ending
// inside its notification, which never resumes.
TManager::~TManager() {
  ofRemoveListener(ofEvents.mousePressed, this, &TManager::mousePressed);
  ofRemoveListener(ofEvents.mouseDragged, this, &TManager::mouseMoved);
  ofRemoveListener(ofEvents.mouseReleased, this, &TManager::mouseReleased);
  for (TMenu* menu : menus) {
    ofRemoveListener(menu->menuEvent, app, &testApp::receiveMenuEvent);
    delete menu;
  }
  for (Delayer* hold : delayers) delete hold;
  for (Tangible* t : tangibles) delete t;
}

void TManager::update() {
  for (Tangible* t : tangibles) t->update();

  // The listener is removed before the delete, so the app never hears from a freed menu.
  for (auto it = menus.begin(); it != menus.end();) {
    TMenu* menu = *it;
    if (menu->active) {
      ++it;
      continue;
    }
    ofRemoveListener(menu->menuEvent, app, &testApp::receiveMenuEvent);
    delete menu;
    it = menus.erase(it);
  }

  // At most one hold opens per update: the loop stops after the erase, which invalidates the
  // iterator. Holds listed after it are not aged on that update.
  for (auto it = delayers.begin(); it != delayers.end(); ++it) {
    Delayer* hold = *it;
    float old = hold->frames;
    hold->frames = old + 1.0f;
    if (!(old > kHoldUpdates)) continue;
    if (isPointOutside(hold->x, hold->y)) {
      // Saves the app's items so that popMenu puts them back once the band menu has been built
      // from CLEAR and EXIT.
      pushMenu();
      clearItems();
      addItem(MenuClear, "CLEAR");
      addItem(MenuExit, "EXIT");
      createMenu(hold->pointerId, hold->x, hold->y);
      popMenu();
    } else {
      createMenu(hold->pointerId, hold->x, hold->y);
    }
    delete hold;
    delayers.erase(it);
    break;
  }
}

void TManager::draw() {
  for (Tangible* t : tangibles) t->draw();
  for (TMenu* menu : menus) menu->draw();
  for (Delayer* hold : delayers) {
    // Grows with the hold: alpha 50 and radius 100 at kHoldUpdates.
    int alpha = static_cast<int>(hold->frames / kHoldUpdates * 50);
    ofSetColor(0, 0, 0, alpha);
    ofFill();
    float radius = hold->frames / kHoldUpdates * 100;
    ofCircle(hold->x, hold->y, radius);
  }
}

Tangible* TManager::addTangible(float x, float y, int grid) {
  Tangible* t = new Tangible();
  t->setup(x, y, grid);
  tangibles.push_back(t);
  return t;
}

void TManager::removeTangible(Tangible* t) {
  for (auto it = tangibles.begin(); it != tangibles.end(); ++it) {
    if (*it == t) {
      // A handle that is not listed is left alone and is not freed.
      delete t;
      tangibles.erase(it);
      return;
    }
  }
}

bool TManager::isPointOutside(float x, float y) {
  return isInBand(x, y);
}

void TManager::clearItems() { items.clear(); }

void TManager::addItem(int type, std::string label) {
  menuItem item;
  item.type = type;
  item.label = std::move(label);
  items.push_back(item);
}

void TManager::pushMenu() { savedItems = items; }

void TManager::popMenu() {
  clearItems();
  items = savedItems;
}

void TManager::createMenu(int pointerId, float x, float y) {
  TMenu* menu = new TMenu(pointerId, x, y);
  for (const menuItem& item : items) menu->addItem(item.type, item.label);
  menus.push_back(menu);
  ofAddListener(menu->menuEvent, app, &testApp::receiveMenuEvent);
}

void TManager::mousePressed(ofMouseEventArgs& args) {
  addEvent(0, static_cast<float>(args.x), static_cast<float>(args.y));
}

void TManager::mouseMoved(ofMouseEventArgs& args) {
  updateEvent(0, static_cast<float>(args.x), static_cast<float>(args.y));
}

void TManager::mouseReleased(ofMouseEventArgs& args) {
  removeEvent(0, static_cast<float>(args.x), static_cast<float>(args.y));
}

void TManager::addEvent(int pointerId, float x, float y) {
  Tangible* hit = nullptr;
  for (Tangible* t : tangibles) {
    // There is no break, so the last listed handle under the point wins. That handle is drawn
    // last, on top.
    if (t->isPointOver(x, y)) hit = t;
  }
  if (hit) {
    hit->pressed(pointerId);
    return;
  }
  delayers.push_back(new Delayer(pointerId, x, y));
}

void TManager::updateEvent(int pointerId, float x, float y) {
  for (auto it = delayers.begin(); it != delayers.end();) {
    Delayer* hold = *it;
    // The distance must exceed kHoldDistance. For example, a drag 6 across and 8 down is exactly
    // 10 pixels away, so the hold survives.
    if (hold->pointerId == pointerId && ofDist(hold->x, hold->y, x, y) > kHoldDistance) {
      delete hold;
      it = delayers.erase(it);
    } else {
      ++it;
    }
  }
}

// Ends every grab and pending hold of this pointer, wherever the release happens.
void TManager::removeEvent(int pointerId, float, float) {
  for (Tangible* t : tangibles) {
    if (t->pointerId == pointerId) t->released();
  }
  for (auto it = delayers.begin(); it != delayers.end();) {
    if ((*it)->pointerId == pointerId) {
      delete *it;
      it = delayers.erase(it);
    } else {
      ++it;
    }
  }
}
