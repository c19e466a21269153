#pragma once
#include <string>

// The menu entries' type codes, and the code a menu sends when released with
// no slice highlighted. A plain enum: the codes travel as menuItem's int.
enum MenuType { MenuNone = -1, MenuClear = 1, MenuExit = 2, MenuBang = 3, MenuWall = 4, MenuString = 5 };

// A menu entry, and the payload of a menu's choice: the chosen type
// (MenuNone for none) with the menu's centre and an empty label.
class menuItem {
 public:
  int type = 0;
  std::string label;
  float x = 0;
  float y = 0;
};
