#include "ofGraphics.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/freeglut.h>

#include <cmath>

#include "ofGLContext.h"
#include "ofGraphicsInternal.h"
#include "ofMath.h"

namespace {
struct DrawingState {
  int bg[3] = {200, 200, 200};
  ofFillMode fill = OF_FILLED;
  bool circleSet = false;
  int circleRes = 22;
  bool smoothing = false;
  float alpha = 1;  // of the current colour
};
DrawingState state;

std::vector<ofPoint> shapeControl;
std::vector<ofPoint> shapePoints;
std::vector<ofPoint> lastShapePoints;

// GL's defaults, which stand when there is no context to ask.
struct SmoothingSave {
  GLboolean lineSmooth = GL_FALSE, blend = GL_FALSE;
  GLint srcRgb = GL_ONE, dstRgb = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
};
std::vector<SmoothingSave> smoothingSaves;
// Line smoothing is on only because an outline left it so.
bool lineSmoothLeftOn = false;

bool isAlphaBlendFunc(const SmoothingSave& s) {
  return s.srcRgb == GL_SRC_ALPHA && s.srcAlpha == GL_SRC_ALPHA && s.dstRgb == GL_ONE_MINUS_SRC_ALPHA &&
         s.dstAlpha == GL_ONE_MINUS_SRC_ALPHA;
}

// One primitive from client memory. Every shape is its own draw: GL merges
// consecutive glBegin/glEnd shapes into one batch and, when filled shapes and
// smoothed outlines alternate, splits that batch again at great cost.
//
// The software rasteriser's cost per smoothed line grows with the number of
// draws it has gathered since its last flush, so the kit hands it the work
// in batches of a bounded size. A flush changes no pixel.
int drawsSinceFlush = 0;
constexpr int kFlushEvery = 32;

void drawVertices(GLenum mode, const float* xy, int count, int stride = 0) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, stride, xy);
  glDrawArrays(mode, 0, count);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (++drawsSinceFlush >= kFlushEvery) {
    drawsSinceFlush = 0;
    glFlush();
  }
}

float unit(int c) { return ofClamp(c / 255.0f, 0.0f, 1.0f); }

// Outlines are anti-aliased while smoothing is on.
struct OutlineSmoothing {
  bool on;
  OutlineSmoothing() : on(state.smoothing && state.fill == OF_OUTLINE) {
    if (on) ofStartSmoothing();
  }
  ~OutlineSmoothing() {
    if (on) ofEndSmoothing();
  }
  // A smoothed outline is blended by its alpha: at alpha 0 every pixel stays
  // as it is, so the outline need not be drawn at all (faded rings are many).
  bool changesNothing() const { return on && state.alpha == 0; }
};
}  // namespace

void ofResetDrawingState() {
  state = DrawingState();
  smoothingSaves.clear();
  lineSmoothLeftOn = false;
  shapeControl.clear();
  shapePoints.clear();
  lastShapePoints.clear();
  if (ofHasGLContext()) {
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glColor4f(1, 1, 1, 1);
    glLineWidth(1);
  }
}

void ofBackground(int r, int g, int b) {
  state.bg[0] = r;
  state.bg[1] = g;
  state.bg[2] = b;
}

void ofGetBackground(int& r, int& g, int& b) {
  r = state.bg[0];
  g = state.bg[1];
  b = state.bg[2];
}

void ofClearWithBackground() {
  glClearColor(unit(state.bg[0]), unit(state.bg[1]), unit(state.bg[2]), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }
void ofSetColor(int r, int g, int b, int a) {
  state.alpha = unit(a);
  glColor4f(unit(r), unit(g), unit(b), state.alpha);
}

void ofFill() { state.fill = OF_FILLED; }
void ofNoFill() { state.fill = OF_OUTLINE; }
ofFillMode ofGetFill() { return state.fill; }

void ofEnableAlphaBlending() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofDisableAlphaBlending() { glDisable(GL_BLEND); }
void ofEnableSmoothing() { state.smoothing = true; }
void ofDisableSmoothing() {
  ofSettleSmoothing();
  state.smoothing = false;
}
bool ofGetSmoothing() { return state.smoothing; }

// Smoothing saves and restores only what it changes. Pushing and popping
// whole attribute groups, and switching line smoothing off after every
// outline, made GL revalidate and flush its state for each shape, which cost
// more than the drawing. So while the kit's smoothing is on, line smoothing is
// left on after an outline and only switched off when something could see
// it: a line drawn without smoothing, the end of the frame, or
// ofSettleSmoothing. While the kit's smoothing is on every line it draws is
// smoothed anyway, and filled shapes, bitmaps and text ignore it.

void ofStartSmoothing() {
  SmoothingSave s;
  s.lineSmooth = lineSmoothLeftOn ? GL_FALSE : glIsEnabled(GL_LINE_SMOOTH);
  s.blend = glIsEnabled(GL_BLEND);
  glGetIntegerv(GL_BLEND_SRC_RGB, &s.srcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &s.dstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.srcAlpha);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &s.dstAlpha);
  smoothingSaves.push_back(s);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  if (!lineSmoothLeftOn && !s.lineSmooth) glEnable(GL_LINE_SMOOTH);
  lineSmoothLeftOn = false;
  if (!s.blend) glEnable(GL_BLEND);
  if (!isAlphaBlendFunc(s)) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofEndSmoothing() {
  if (smoothingSaves.empty()) return;
  const SmoothingSave s = smoothingSaves.back();
  smoothingSaves.pop_back();
  if (!s.lineSmooth) {
    if (state.smoothing && smoothingSaves.empty()) {
      lineSmoothLeftOn = true;
    } else {
      glDisable(GL_LINE_SMOOTH);
    }
  }
  if (!s.blend) glDisable(GL_BLEND);
  if (!isAlphaBlendFunc(s)) glBlendFuncSeparate(s.srcRgb, s.dstRgb, s.srcAlpha, s.dstAlpha);
}

void ofSettleSmoothing() {
  if (!lineSmoothLeftOn) return;
  lineSmoothLeftOn = false;
  if (ofHasGLContext()) glDisable(GL_LINE_SMOOTH);
}

void ofSetCircleResolution(int res) {
  if (res < 1) res = 1;
  if (res > 1024) res = 1024;
  if (res == 1) return;
  state.circleRes = res;
  state.circleSet = true;
}

bool ofIsCircleResolutionSet() { return state.circleSet; }
void ofSetupCircle() { ofSetCircleResolution(22); }
int ofGetCircleResolution() { return state.circleRes; }

void ofSetLineWidth(float width) { glLineWidth(width); }

void ofPushMatrix() { glPushMatrix(); }
void ofPopMatrix() { glPopMatrix(); }
void ofTranslate(float x, float y) { glTranslatef(x, y, 0); }
void ofRotateZ(float degrees) { glRotatef(degrees, 0, 0, 1); }

void ofRect(float x, float y, float w, float h) {
  OutlineSmoothing smooth;
  if (smooth.changesNothing()) return;
  const float corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
  drawVertices(state.fill == OF_FILLED ? GL_TRIANGLE_FAN : GL_LINE_LOOP, corners, 4);
}

void ofCircle(float x, float y, float r) {
  if (!state.circleSet) ofSetupCircle();
  OutlineSmoothing smooth;
  if (smooth.changesNothing()) return;
  const int n = state.circleRes;
  // The unit circle of the resolution, in double, worked out once.
  static std::vector<double> unitCos, unitSin;
  static std::vector<float> rim;
  if (static_cast<int>(unitCos.size()) != n) {
    unitCos.resize(n);
    unitSin.resize(n);
    rim.resize(2 * n);
    for (int i = 0; i < n; i++) {
      double a = OF_TWO_PI * i / n;
      unitCos[i] = std::cos(a);
      unitSin[i] = std::sin(a);
    }
  }
  for (int i = 0; i < n; i++) {
    rim[2 * i] = static_cast<float>(x + r * unitCos[i]);
    rim[2 * i + 1] = static_cast<float>(y + r * unitSin[i]);
  }
  drawVertices(state.fill == OF_FILLED ? GL_TRIANGLE_FAN : GL_LINE_LOOP, rim.data(), n);
}

void ofLine(float x1, float y1, float x2, float y2) {
  bool smooth = state.smoothing;
  if (smooth) ofStartSmoothing();
  const float ends[4] = {x1, y1, x2, y2};
  drawVertices(GL_LINES, ends, 2);
  if (smooth) ofEndSmoothing();
}

void ofBeginShape() {
  shapeControl.clear();
  shapePoints.clear();
}

void ofCurveVertex(float x, float y) {
  shapeControl.push_back({x, y});
  const size_t n = shapeControl.size();
  if (n < 4) return;
  const ofPoint& p0 = shapeControl[n - 4];
  const ofPoint& p1 = shapeControl[n - 3];
  const ofPoint& p2 = shapeControl[n - 2];
  const ofPoint& p3 = shapeControl[n - 1];
  const int steps = 10;
  for (int i = 0; i < steps; i++) {
    float t = static_cast<float>(i) / (steps - 1);
    float t2 = t * t;
    float t3 = t2 * t;
    auto blend = [&](float a, float b, float c, float d) {
      return 0.5f * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                     (-a + 3 * b - 3 * c + d) * t3);
    };
    shapePoints.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
  }
}

void ofEndShape(bool close) {
  // The finished points become the last shape's; the two buffers trade
  // places so that neither is copied nor allocated anew.
  lastShapePoints.swap(shapePoints);
  {
    OutlineSmoothing smooth;
    // The program fills no curved shape; for a filled one a convex fan serves.
    GLenum mode = state.fill == OF_FILLED ? GL_TRIANGLE_FAN : (close ? GL_LINE_LOOP : GL_LINE_STRIP);
    if (!lastShapePoints.empty() && !smooth.changesNothing()) {
      drawVertices(mode, &lastShapePoints[0].x, static_cast<int>(lastShapePoints.size()), sizeof(ofPoint));
    }
  }
  shapeControl.clear();
  shapePoints.clear();
}

const std::vector<ofPoint>& ofGetLastShapePoints() { return lastShapePoints; }

void ofDrawPrimitive(ofPrimitiveMode mode, const ofPoint* points, int count) {
  static const GLenum glMode[] = {GL_TRIANGLE_FAN, GL_LINE_STRIP, GL_LINE_LOOP};
  glBegin(glMode[mode]);
  for (int i = 0; i < count; i++) glVertex2f(points[i].x, points[i].y);
  glEnd();
}

void ofDrawBitmapString(const std::string& text, float x, float y) {
  if (!ofHasGlut()) return;
  // Where (x, y) lands in the window under the current transforms.
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  if (gluProject(x, y, 0, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return;
  // A raster position set outside the viewport is invalid and drops the whole
  // text; so start from a point inside and move to the text's start with an
  // empty bitmap, which keeps the position valid wherever it lands.
  GLint mode;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2f(0.5f, 0.5f);
  glBitmap(0, 0, 0, 0, static_cast<GLfloat>(wx - viewport[0] - 0.5), static_cast<GLfloat>(wy - viewport[1] - 0.5),
           nullptr);
  for (char c : text) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(mode);
}
