#pragma once
#include <string>
#include <vector>

#include "menuItem.h"
#include "ofEvents.h"
#include "ofTrueTypeFont.h"

// The menu's radius in pixels; the slices' labels sit half-way out.
constexpr float kMenuRadius = 100;

// A pie menu of equal slices, opened where a hold began. Dragging the
// pointer into a slice highlights it; releasing sends the highlighted
// entry's type (or -1) with the menu's centre.
class TMenu {
 public:
  TMenu(int pointerId, float x, float y);
  ~TMenu();
  TMenu(const TMenu&) = delete;
  TMenu& operator=(const TMenu&) = delete;

  void addItem(int type, std::string label);
  void draw();
  // The slice under the pointer for two or more entries, or -1.
  int pointOverPart();
  void mouseDraggEvent(ofMouseEventArgs& args);
  void draggEvent(int id, float x, float y);
  void mouseReleaseEvent(ofMouseEventArgs& args);
  void releaseEvent(int id, float x, float y);

  std::vector<menuItem> items;
  float pointerX;
  float pointerY;
  float x;
  float y;
  int pointerId;
  bool active;
  float radius;
  int selected;
  ofTrueTypeFont font;
  ofEvent<menuItem> menuEvent;
};
