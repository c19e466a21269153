/*
 * Renders one picture at the window's current size: clear to white, draw, let smoothing settle,
 * finish GL, then read back.
 */
#include "GlCanvas.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include "ofAppRunnerInternal.h"
#include "ofGraphicsInternal.h"

ofFramePixels renderCanvas(const std::function<void()>& draw) {
  const int w = glutGet(GLUT_WINDOW_WIDTH);
  const int h = glutGet(GLUT_WINDOW_HEIGHT);
  ofCore::setupScreen(w, h);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  ofSettleSmoothing();
  glFinish();
  return ofReadBackBuffer(w, h);
}
