/*
 * Sends pointer gestures through the kit's pointer callbacks as pointer 0 and steps frames through
 * the harness's callback. hold presses, runs kFramesUntilMenu frames, then looks up the open menu
 * at the press point on the running app's table. holdAndChoose builds on hold and uses slicePoint
 * to aim the drag.
 */
#include "Pointer.h"

#include <cmath>
#include <utility>

#include "TManager.h"
#include "TMenu.h"
#include "Tangible.h"
#include "ofAppRunnerInternal.h"
#include "ofMath.h"
#include "testApp.h"

PixelPoint pointAtRadians(double x, double y, double radians, double distance) {
  return {static_cast<int>(std::lround(x + distance * std::cos(radians))),
          static_cast<int>(std::lround(y + distance * std::sin(radians)))};
}

PixelPoint pointAt(double x, double y, double degrees, double distance) {
  return pointAtRadians(x, y, degrees * OF_PI / 180.0, distance);
}

PixelPoint slicePoint(int x, int y, int index, int count) {
  // Slice centres sit at (index + 0.5) * 360 / count degrees: index 0 of 3 aims at 60 degrees,
  // kMenuRadius/2 out.
  return pointAt(x, y, (index + 0.5) * 360.0 / count, kMenuRadius / 2);
}

TMenu* menuCentredAt(const TManager& table, int x, int y) {
  for (TMenu* m : table.menus) {
    // The comparison is exact on floats, so it only matches a menu centred on the whole-pixel
    // press point.
    if (m->active && m->x == static_cast<float>(x) && m->y == static_cast<float>(y)) return m;
  }
  return nullptr;
}

void Pointer::press(int x, int y) { ofCore::mousePressed(x, y, 0); }
void Pointer::drag(int x, int y) { ofCore::mouseDragged(x, y, 0); }
void Pointer::release(int x, int y) { ofCore::mouseReleased(x, y, 0); }

void Pointer::frames(int n) {
  for (int i = 0; i < n; i++) frame();
}

TMenu* Pointer::hold(int x, int y) {
  press(x, y);
  frames(kFramesUntilMenu);
  auto* app = dynamic_cast<testApp*>(ofGetAppPtr());
  return app ? menuCentredAt(*app->manager, x, y) : nullptr;
}

bool Pointer::holdAndChoose(int x, int y, MenuType type) {
  const TMenu* menu = hold(x, y);
  const int count = menu ? static_cast<int>(menu->items.size()) : 0;
  int index = -1;
  for (int i = 0; i < count; i++) {
    // If a type appears twice, the last matching entry is the one chosen.
    if (menu->items[i].type == type) index = i;
  }
  if (index < 0) {
    release(x, y);
    return false;
  }
  const PixelPoint to = slicePoint(x, y, index, count);
  drag(to.x, to.y);
  frames(1);
  release(to.x, to.y);
  return true;
}

void Pointer::grabAndDrag(const Tangible& handle, int x, int y) {
  press(static_cast<int>(handle.x), static_cast<int>(handle.y));
  drag(x, y);
}
