#include "AppHarness.h"

#include <cstdio>

HeadlessApp::HeadlessApp(int width, int height) : window(width, height) {
  ofSetupOpenGL(&window, width, height, OF_FULLSCREEN);
  app = new testApp();
  ofRunApp(app);
  window.frame();
}

HeadlessApp::~HeadlessApp() { window.close(); }

ofAppGlutWindow& GlutApp::window() {
  static ofAppGlutWindow instance;
  return instance;
}

GlutApp::GlutApp(bool displayFirstFrame, int width, int height) {
  ofAppGlutWindow& w = window();
  w.manualLoop = true;
  w.capture = true;
  ofSetupOpenGL(&w, width, height, OF_WINDOW);
  app = new testApp();
  ofRunApp(app);
  if (displayFirstFrame) frame();
}

GlutApp::~GlutApp() { ofCore::exitApp(); }

Rgb pixelAt(const ofFramePixels& frame, int x, int y) {
  const unsigned char* p = frame.at(x, y);
  return {p[0], p[1], p[2]};
}

int darkness(const ofFramePixels& frame, int x, int y) {
  Rgb c = pixelAt(frame, x, y);
  return 255 - (c.r + c.g + c.b) / 3;
}

void savePpm(const ofFramePixels& frame, const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", frame.width, frame.height);
  std::fwrite(frame.rgb.data(), 1, frame.rgb.size(), f);
  std::fclose(f);
}
