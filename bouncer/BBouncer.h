#pragma once
#include <vector>

class TManager;
class BBang;
class BWall;
class BString;

// The instrument: owns the bangs, walls and strings, drives them once a frame
// and deletes those that marked themselves dead, one frame late.
class BBouncer {
 public:
  explicit BBouncer(TManager* manager);
  ~BBouncer();
  BBouncer(const BBouncer&) = delete;
  BBouncer& operator=(const BBouncer&) = delete;

  void cleanup();
  void addBang(float x, float y);
  void addWall(float x, float y);
  void addString(float x, float y);
  void update();
  void draw();
  void updateBangs();
  void updateWalls();
  void updateStrings();
  void drawBangs();
  void drawWalls();
  void drawStrings();

  TManager* manager;
  std::vector<BBang*> bangs;
  std::vector<BWall*> walls;
  std::vector<BString*> strings;
};
