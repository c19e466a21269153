#pragma once
#include <string>

// A menu entry, and the payload of a menu's choice: the chosen type (-1 for
// none) with the menu's centre and an empty label.
class menuItem {
 public:
  int type = 0;
  std::string label;
  float x = 0;
  float y = 0;
};
