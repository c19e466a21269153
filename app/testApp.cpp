/*
 * Ties the table's manager (handles and menus) to the bouncer instrument. setup builds the manager
 * first, because the bouncer is given it, and only then calls changeMode(0), whose cleanup needs
 * the bouncer. Each frame, update and draw always run the manager but run the bouncer only in mode
 * 0. draw paints the frame first and the manager last, so the manager's drawing lies over the
 * instrument. Menu events forward an addition to the bouncer at the item's position.
 */
#include "testApp.h"

#include <cstdlib>

#include "BBouncer.h"
#include "Band.h"
#include "TManager.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

void testApp::setup() {
  ofEnableAlphaBlending();
  ofSetWindowPosition(0, 0);
  ofSetCircleResolution(66);
  ofEnableSmoothing();
  ofSetFrameRate(60);
  manager = new TManager(this);
  bouncer = new BBouncer(manager);
  changeMode(0);
}

void testApp::update() {
  manager->update();
  if (mode == 0) bouncer->update();
}

void testApp::draw() {
  ofBackground(255, 255, 255);
  ofSetColor(0, 0, 0);
  ofNoFill();
  // The double frame: outlines on the band's inner edge and 2 pixels outside it.
  for (const int inset : {kBandWidth, kBandWidth - 2}) {
    ofRect(inset, inset, static_cast<float>(ofGetWidth() - 2 * inset),
           static_cast<float>(ofGetHeight() - 2 * inset));
  }
  if (mode == 0) bouncer->draw();
  manager->draw();
}

void testApp::resized(int, int) {}
void testApp::keyPressed(int) {}
void testApp::keyReleased(int) {}
void testApp::mouseMoved(int, int) {}
void testApp::mouseDragged(int, int, int) {}
void testApp::mousePressed(int, int, int) {}
void testApp::mouseReleased(int, int, int) {}

void testApp::receiveMenuEvent(menuItem& item) {
  switch (item.type) {
    case MenuClear: cleanup(); break;
    // std::exit does not return, so this case needs no break.
    case MenuExit: std::exit(0);
    case MenuBang: bouncer->addBang(item.x, item.y); break;
    case MenuWall: bouncer->addWall(item.x, item.y); break;
    case MenuString: bouncer->addString(item.x, item.y); break;
    default: break;
  }
}

void testApp::cleanup() { bouncer->cleanup(); }

void testApp::changeMode(int m) {
  cleanup();
  if (m == 0) {
    // The menu is emptied before the three items go in, so calling changeMode(0) again never adds
    // them twice.
    manager->clearItems();
    manager->addItem(MenuBang, "bang");
    manager->addItem(MenuWall, "wall");
    manager->addItem(MenuString, "string");
  }
  mode = m;
}

testApp::~testApp() {
  // cleanup dereferences the bouncer, which is still null if setup never ran.
  if (bouncer) cleanup();
  delete manager;
  delete bouncer;
}
