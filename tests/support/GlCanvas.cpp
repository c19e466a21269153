#include "GlCanvas.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>

#include "ofGraphics.h"

ofFramePixels renderCanvas(const std::function<void()>& draw) {
  const int w = glutGet(GLUT_WINDOW_WIDTH);
  const int h = glutGet(GLUT_WINDOW_HEIGHT);
  glViewport(0, 0, w, h);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w, h, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  draw();
  ofSettleSmoothing();
  glFinish();

  ofFramePixels frame;
  frame.width = w;
  frame.height = h;
  std::vector<unsigned char> raw(static_cast<size_t>(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
  frame.rgb.resize(raw.size());
  const size_t row = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; y++) {
    std::copy(raw.begin() + (h - 1 - y) * row, raw.begin() + (h - y) * row, frame.rgb.begin() + y * row);
  }
  return frame;
}
