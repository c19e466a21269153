#include "GlCanvas.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include "Pixels.h"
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
  return readBackBuffer(w, h);
}
