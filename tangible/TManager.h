#pragma once
#include <string>
#include <vector>

#include "Delayer.h"
#include "TMenu.h"
#include "Tangible.h"
#include "menuItem.h"
#include "ofEvents.h"

class testApp;

// The table: owns every handle, open menu and pending hold, and turns the
// pointer's presses, drags and releases into grabs, holds and menus.
class TManager {
 public:
  explicit TManager(testApp* app);
  ~TManager();
  TManager(const TManager&) = delete;
  TManager& operator=(const TManager&) = delete;

  void update();
  void draw();

  Tangible* addTangible(float x, float y, int grid);
  void removeTangible(Tangible* t);
  bool isPointOutside(float x, float y);

  void clearItems();
  void addItem(int type, std::string label);
  void pushMenu();
  void popMenu();
  void createMenu(int pointerId, float x, float y);

  void mousePressed(ofMouseEventArgs& args);
  void mouseMoved(ofMouseEventArgs& args);
  void mouseReleased(ofMouseEventArgs& args);
  void addEvent(int pointerId, float x, float y);
  void updateEvent(int pointerId, float x, float y);
  void removeEvent(int pointerId, float x, float y);

  testApp* app;
  std::vector<Tangible*> tangibles;
  std::vector<TMenu*> menus;
  std::vector<Delayer*> delayers;
  std::vector<menuItem> items;
  std::vector<menuItem> savedItems;
};
