#pragma once
// The application base: the kit calls setup once, then update and draw once a
// frame, and hands pointer and key input to these callbacks before it
// notifies its own events.

class ofBaseApp {
 public:
  virtual ~ofBaseApp() {}
  virtual void setup() {}
  virtual void update() {}
  virtual void draw() {}
  virtual void exit() {}
  virtual void resized(int, int) {}
  virtual void keyPressed(int) {}
  virtual void keyReleased(int) {}
  virtual void mouseMoved(int, int) {}
  virtual void mouseDragged(int, int, int) {}
  virtual void mousePressed(int, int, int) {}
  virtual void mouseReleased() {}
  virtual void mouseReleased(int, int, int) {}
  virtual void audioReceived(float*, int, int) {}
  virtual void audioRequested(float*, int, int) {}

  // Last pointer position, written on every pointer callback.
  int mouseX = 0;
  int mouseY = 0;
};
