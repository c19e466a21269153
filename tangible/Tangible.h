#pragma once
#include "ofEvents.h"

// A handle's side in pixels.
constexpr float kHandleSide = 25;

// A square handle on the table, grabbed and dragged by a pointer.
class Tangible {
 public:
  Tangible();
  ~Tangible();
  Tangible(const Tangible&) = delete;
  Tangible& operator=(const Tangible&) = delete;

  void setup(float x, float y, int grid);
  bool isPointOver(float px, float py);
  void pressed(int id);
  void released();
  void mouseEvent(ofMouseEventArgs& args);
  void draggEvent(int id, float px, float py);
  // Snap to the grid, then keep the square inside the window.
  void update();
  // In the border band and not grabbed.
  bool isOutside();
  void draw();

  int pointerId;
  float x;
  float y;
  float side;
  bool grabbed;
  bool visible;
  int grid;
};
