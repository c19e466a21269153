/*
 * A pie menu that listens to the global mouse drag and release events from construction until
 * destruction. Drags from the matching pointer id only move the stored pointer position. Each
 * draw() recomputes the highlighted slice from that position, so the selection is whatever the
 * last frame saw. A matching release marks the menu inactive and fires menuEvent with the selected
 * entry's type, or MenuNone, together with the menu's centre. Mouse events are forwarded with id
 * 0, so only a menu built with pointer id 0 answers the mouse.
 */
#include "TMenu.h"

#include <cmath>

#include "ofCircleSlice.h"
#include "ofGraphics.h"
#include "ofMath.h"

TMenu::TMenu(int id, float cx, float cy)
    : pointerX(cx), pointerY(cy), x(cx), y(cy), pointerId(id), active(true), radius(kMenuRadius), selected(-1) {
  // The listeners are bound to this object's address. The destructor removes the same pair, which
  // is why copying is deleted in the header.
  ofAddListener(ofEvents.mouseDragged, this, &TMenu::mouseDraggEvent);
  ofAddListener(ofEvents.mouseReleased, this, &TMenu::mouseReleaseEvent);
  font.loadFont("verdana.ttf", 12, true, false, false);
}

TMenu::~TMenu() {
  ofRemoveListener(ofEvents.mouseDragged, this, &TMenu::mouseDraggEvent);
  ofRemoveListener(ofEvents.mouseReleased, this, &TMenu::mouseReleaseEvent);
  items.clear();
}

void TMenu::addItem(int type, std::string label) {
  menuItem item;
  item.type = type;
  item.label = std::move(label);
  items.push_back(item);
}

int TMenu::pointOverPart() {
  const float dx = pointerX - x;
  const float dy = pointerY - y;
  // atan2 gives -180..180 degrees, which is shifted into 0..360. Screen y grows downward, so the
  // angle grows clockwise on screen. For example, a pointer at (x+10, y+10) gives 45 degrees, and
  // one at (x-10, y) gives 180.
  float a = ofRadToDeg(static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx))));
  if (a < 0) a = a + 360;
  float d = ofDist(x, y, pointerX, pointerY);
  // The pointer must be inside the rim and more than 2 pixels from the centre; the centre is a
  // dead zone.
  if (!(d < radius && d > 2)) return -1;
  const int n = static_cast<int>(items.size());
  // Guards against a division by zero; the menus have 2 or 3 entries.
  if (n < 1 || n > 360) return -1;
  // The integer width can leave a remainder. For n = 7, w = 51 and 359 degrees gives index 7,
  // which draw() then turns into -1. For n = 3, w = 120, so 45 degrees is slice 0 and 180 degrees
  // is slice 1.
  const int w = 360 / n;
  return static_cast<int>(a / w);
}

void TMenu::draw() {
  const int n = static_cast<int>(items.size());
  if (n >= 2) {
    selected = pointOverPart();
  } else {
    // A single entry counts as chosen anywhere within kMenuRadius of the centre. With no entries,
    // this yields 0, which the next check turns into -1.
    selected = ofDist(x, y, pointerX, pointerY) < kMenuRadius ? 0 : -1;
  }
  // An index past the last slice highlights nothing.
  if (selected >= n) selected = -1;

  // When n is 0, the loop never runs and only the two rim circles are drawn.
  const double s = OF_TWO_PI / n;
  const float half = static_cast<float>(s / 2);
  for (int i = 0; i < n; i++) {
    float ex = static_cast<float>(x + radius * std::cos(s * i));
    float ey = static_cast<float>(y + radius * std::sin(s * i));
    // The label sits at half the radius, on the slice's middle angle.
    float lx = static_cast<float>(x + radius * std::cos(s * i + half) / 2);
    float ly = static_cast<float>(y + radius * std::sin(s * i + half) / 2);
    ofSetColor(0, 0, 0, 100);
    const std::string& label = items[i].label;
    if (n >= 2) {
      ofLine(x, y, ex, ey);
      if (selected == i) {
        ofSetColor(0, 0, 0, 200);
        ofFill();
      } else {
        ofSetColor(255, 255, 255, 150);
        ofFill();
      }
      // The angles are negated because ofCircleSlice places a point at y - r sin a. The slice from
      // -(i+1)s to -is therefore covers screen angles is to (i+1)s, the same range pointOverPart
      // maps to index i.
      float low = static_cast<float>((-OF_TWO_PI / n) * (i + 1));
      float high = static_cast<float>((-OF_TWO_PI / n) * i);
      ofCircleSlice(x, y, radius, low, high, false, true);
      if (selected == i) {
        ofSetColor(255, 255, 255, 200);
      } else {
        ofSetColor(0, 0, 0, 200);
      }
      font.drawString(label, lx - font.stringWidth(label) / 2, ly);
    } else {
      if (selected != -1) {
        ofSetColor(0, 0, 0, 200);
        ofFill();
        ofCircle(x, y, radius);
        ofSetColor(255, 255, 255, 200);
      } else {
        ofSetColor(255, 255, 255, 50);
        ofFill();
        // From -2pi up to 0, low < high, so the slice does not wrap and fills the whole disc
        // faintly.
        ofCircleSlice(x, y, radius, static_cast<float>(-OF_TWO_PI), 0, false, true);
        ofSetColor(0, 0, 0, 200);
      }
      font.drawString(label, x - font.stringWidth(label) / 2, y);
    }
  }
  // Two outlines 2 pixels apart form the rim over every slice.
  ofSetColor(0, 0, 0, 100);
  ofNoFill();
  ofCircle(x, y, radius);
  ofCircle(x, y, radius - 2);
}

void TMenu::mouseDraggEvent(ofMouseEventArgs& args) {
  draggEvent(0, static_cast<float>(args.x), static_cast<float>(args.y));
}

void TMenu::draggEvent(int id, float px, float py) {
  if (id != pointerId) return;
  pointerX = px;
  pointerY = py;
}

void TMenu::mouseReleaseEvent(ofMouseEventArgs& args) {
  releaseEvent(0, static_cast<float>(args.x), static_cast<float>(args.y));
}

// The release position is ignored. The entry chosen is the one highlighted by the last draw().
void TMenu::releaseEvent(int id, float, float) {
  if (id != pointerId) return;
  active = false;
  menuItem payload;
  int count = static_cast<int>(items.size());
  // The selection is checked against the entry count again, so a stale or out-of-range index sends
  // MenuNone.
  payload.type = (selected >= 0 && selected < count) ? items[selected].type : MenuNone;
  payload.x = x;
  payload.y = y;
  payload.label = "";
  ofNotifyEvent(menuEvent, payload, this);
}
