#pragma once
// The player's pointer gestures, sent through the kit's pointer callbacks as
// the window sends them, with the frames that pass meanwhile: press, drag and
// release; a hold until its menu opens; a menu entry chosen; a handle dragged.
#include <functional>
#include <utility>

#include "Delayer.h"
#include "menuItem.h"

class Tangible;
class TManager;
class TMenu;

// A pixel of the screen.
struct PixelPoint {
  int x, y;
};

// The pixel `distance` pixels from (x, y) in the direction `radians` or
// `degrees`, clockwise on the screen from 3 o'clock (y grows downwards).
PixelPoint pointAtRadians(double x, double y, double radians, double distance);
PixelPoint pointAt(double x, double y, double degrees, double distance);
// Half-way out into slice `index` of a menu of `count` entries centred at
// (x, y), in the middle of the slice's arc.
PixelPoint slicePoint(int x, int y, int index, int count);

// Frames from a press until its hold's menu has opened. An update reads the
// hold's count before adding its own, and the count must pass kHoldUpdates:
// 11 is read at the 12th update after the press.
constexpr int kFramesUntilMenu = static_cast<int>(kHoldUpdates) + 2;

// The open menu centred at (x, y), or nullptr.
TMenu* menuCentredAt(const TManager& table, int x, int y);

class Pointer {
 public:
  // `frame` runs one pass of the loop: update, then display.
  explicit Pointer(std::function<void()> frame) : frame(std::move(frame)) {}

  void press(int x, int y);
  void drag(int x, int y);
  void release(int x, int y);
  void frames(int n);

  // Presses at (x, y) and keeps still until the hold's menu opens: that
  // menu, or nullptr.
  TMenu* hold(int x, int y);
  // Holds at (x, y), drags into the slice of `type` in the menu that opens,
  // lets one frame highlight it, and releases there. When no menu opened or
  // it has no such entry: releases at (x, y) and returns false.
  bool holdAndChoose(int x, int y, MenuType type);
  // Presses on the centre of `handle` and drags it to (x, y), still held.
  void grabAndDrag(const Tangible& handle, int x, int y);

 private:
  std::function<void()> frame;
};
