#include "testApp.h"

#include <cstdlib>

#include "BBouncer.h"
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
  ofRect(120, 120, static_cast<float>(ofGetWidth() - 240), static_cast<float>(ofGetHeight() - 240));
  ofRect(118, 118, static_cast<float>(ofGetWidth() - 236), static_cast<float>(ofGetHeight() - 236));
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
    case 1: cleanup(); break;
    case 2: std::exit(0);
    case 3: bouncer->addBang(item.x, item.y); break;
    case 4: bouncer->addWall(item.x, item.y); break;
    case 5: bouncer->addString(item.x, item.y); break;
    default: break;
  }
}

void testApp::cleanup() { bouncer->cleanup(); }

void testApp::changeMode(int m) {
  cleanup();
  if (m == 0) {
    manager->clearItems();
    manager->addItem(3, "bang");
    manager->addItem(4, "wall");
    manager->addItem(5, "string");
  }
  mode = m;
}

testApp::~testApp() {
  if (bouncer) cleanup();
  delete manager;
  delete bouncer;
}
