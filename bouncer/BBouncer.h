#pragma once
#include <vector>

class TManager;

// One update pass over a list: an object that is dead at its turn is deleted
// and erased, and the pass goes on with the entry that followed it; a live
// one is updated. Each entry is visited once.
template <typename T>
void bUpdatePass(std::vector<T*>& list) {
  for (auto it = list.begin(); it != list.end();) {
    T* object = *it;
    if (!object->alive) {
      delete object;
      it = list.erase(it);
    } else {
      object->update();
      ++it;
    }
  }
}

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
