#pragma once
#include "menuItem.h"
#include "ofBaseApp.h"

class TManager;
class BBouncer;

// The application: owns the table and the instrument, draws the table's
// double frame and carries out the menus' choices.
class testApp : public ofBaseApp {
 public:
  ~testApp() override;
  void setup() override;
  void update() override;
  void draw() override;
  void resized(int w, int h) override;
  void keyPressed(int key) override;
  void keyReleased(int key) override;
  void mouseMoved(int x, int y) override;
  void mouseDragged(int x, int y, int button) override;
  void mousePressed(int x, int y, int button) override;
  void mouseReleased(int x, int y, int button) override;

  void receiveMenuEvent(menuItem& item);
  void cleanup();
  void changeMode(int m);

  TManager* manager = nullptr;
  BBouncer* bouncer = nullptr;
  int mode = 0;
};
