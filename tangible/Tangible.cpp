/*
 * A square handle that follows one pointer while grabbed. pressed() records the pointer id and
 * subscribes to mouse drags. released() unsubscribes, and the destructor unsubscribes if the
 * handle is still grabbed. Mouse drags arrive as id 0, so only a handle pressed with id 0 follows
 * the mouse. update() then snaps the position to the grid and clamps it into the window, and
 * isOutside() tests the border band once the handle is let go.
 */
#include "Tangible.h"

#include "Band.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

Tangible::Tangible() : pointerId(-1), x(0), y(0), side(kHandleSide), grabbed(false), visible(true), grid(1) {}

Tangible::~Tangible() {
  if (grabbed) ofRemoveListener(ofEvents.mouseDragged, this, &Tangible::mouseEvent);
}

void Tangible::setup(float px, float py, int step) {
  x = px;
  y = py;
  grid = step;
  pointerId = -1;
}

bool Tangible::isPointOver(float px, float py) {
  float h = side / 2;
  return x - h <= px && px <= x + h && y - h <= py && py <= y + h;
}

void Tangible::pressed(int id) {
  pointerId = id;
  ofAddListener(ofEvents.mouseDragged, this, &Tangible::mouseEvent);
  grabbed = true;
}

void Tangible::released() {
  // Releasing a handle that is not grabbed leaves the listeners and pointer id untouched.
  if (!grabbed) return;
  ofRemoveListener(ofEvents.mouseDragged, this, &Tangible::mouseEvent);
  grabbed = false;
  pointerId = -1;
}

void Tangible::mouseEvent(ofMouseEventArgs& args) {
  draggEvent(0, static_cast<float>(args.x), static_cast<float>(args.y));
}

void Tangible::draggEvent(int id, float px, float py) {
  if (id != pointerId) return;
  // A sample on the window's left column or top row is dropped whole.
  if (px == 0 || py == 0) return;
  x = px;
  y = py;
}

void Tangible::update() {
  // Snapping truncates toward zero: with grid 10, x = 127 becomes 120. The default grid of 1 just
  // drops the fraction.
  x = static_cast<float>(static_cast<int>(x / grid) * grid);
  y = static_cast<float>(static_cast<int>(y / grid) * grid);
  float h = side / 2;
  // The square is kept wholly inside the window. With side 25 on a 1280-wide window, x stays
  // within 12.5..1267.5.
  if (h > x) x = h;
  if (x > ofGetWidth() - h) x = ofGetWidth() - h;
  if (h > y) y = h;
  if (y > ofGetHeight() - h) y = ofGetHeight() - h;
}

bool Tangible::isOutside() {
  // A held handle never counts as outside, so one dragged into the band survives until it is
  // released.
  if (grabbed) return false;
  return isInBand(x, y);
}

void Tangible::draw() {
  if (!visible) return;
  // A grabbed handle gets a thick outline. The width is set back to 1 at the end so later drawing
  // is unaffected.
  ofSetLineWidth(grabbed ? 4 : 1);
  float left = x - side / 2;
  float top = y - side / 2;
  ofSetColor(255, 255, 255, 200);
  ofFill();
  ofRect(left, top, side, side);
  ofSetColor(0, 0, 0);
  ofNoFill();
  ofRect(left, top, side, side);
  ofRect(left + 2, top + 2, side - 4, side - 4);
  ofSetLineWidth(1);
}
