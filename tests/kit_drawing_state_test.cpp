// The kit's drawing leaves GL state as it found it where anything can see
// it, skips only what changes no pixel, and draws many shapes as it draws few;
// its transforms and line width place and widen what follows them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AppHarness.h"
#include "GlCanvas.h"
#include "ofGraphicsInternal.h"

namespace {
// Grey fills and black outlines to draw over.
void backdrop() {
  ofSetColor(120, 160, 200);
  ofFill();
  ofRect(500, 400, 300, 200);
  ofSetColor(0, 0, 0);
  ofNoFill();
  ofCircle(640, 512, 60);
}

bool samePixels(const ofFramePixels& a, const ofFramePixels& b) {
  return a.rgb.size() == b.rgb.size() && std::memcmp(a.rgb.data(), b.rgb.data(), a.rgb.size()) == 0;
}
}  // namespace

TEST(KitDrawingState, OutlineAtAlphaZeroChangesNoPixelAndKeepsTheState) {
  GlutApp run;  // smoothing and alpha blending on
  const ofFramePixels plain = renderCanvas(backdrop);
  // What GL itself makes of a smoothed, blended, fully transparent outline.
  const ofFramePixels byGl = renderCanvas([] {
    backdrop();
    ofStartSmoothing();
    glLineWidth(3);
    glColor4f(0, 0, 0, 0);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 66; i++) glVertex2f(640 + 80 * std::cos(i * 0.0952f), 512 + 80 * std::sin(i * 0.0952f));
    glEnd();
    glLineWidth(1);
    ofEndSmoothing();
  });
  EXPECT_TRUE(samePixels(plain, byGl));

  GLfloat colour[4] = {1, 1, 1, 1};
  const ofFramePixels byKit = renderCanvas([&] {
    backdrop();
    ofSetColor(0, 0, 0, 0);
    glLineWidth(3);
    ofNoFill();
    ofCircle(640, 512, 80);
    ofRect(600, 450, 80, 80);
    glLineWidth(1);
    glGetFloatv(GL_CURRENT_COLOR, colour);
  });
  EXPECT_TRUE(samePixels(plain, byKit));
  EXPECT_EQ(colour[3], 0.0f);
  EXPECT_EQ(ofGetFill(), OF_OUTLINE);

  // At alpha 1 of 255 the same ring does show.
  const ofFramePixels faint = renderCanvas([] {
    backdrop();
    ofSetColor(0, 0, 0, 1);
    ofNoFill();
    ofCircle(640, 512, 80);
  });
  EXPECT_FALSE(samePixels(plain, faint));
}

TEST(KitDrawingState, LineSmoothingIsOffAfterEveryFrameAndWithoutSmoothing) {
  GlutApp run;
  run.frame();
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));

  renderCanvas([] {
    ofNoFill();
    ofCircle(640, 512, 50);
    ofRect(100, 100, 50, 50);
    // Left on between outlines while the kit smooths them all...
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    // ...and off once smoothing is.
    ofDisableSmoothing();
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    ofCircle(640, 512, 70);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    ofEnableSmoothing();
  });
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));

  // Smoothing started by hand ends as it began, blending and function too.
  ofDisableAlphaBlending();
  glBlendFunc(GL_ONE, GL_ZERO);
  ofStartSmoothing();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  ofEndSmoothing();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &src);
  glGetIntegerv(GL_BLEND_DST_RGB, &dst);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(dst, GL_ZERO);
  ofEnableAlphaBlending();
}

TEST(KitDrawingState, ManyShapesInOneFrameDrawAsEachAlone) {
  GlutApp run;
  // Each ring alone on the canvas, and all of them together: where the rings
  // do not touch, the pictures agree pixel for pixel, however GL batches them.
  const int kRings = 100;
  auto ringAt = [](int i) {
    ofSetColor(0, 0, 0, 40 + i);
    ofNoFill();
    glLineWidth(3);
    ofCircle(static_cast<float>(80 + (i % 10) * 120), static_cast<float>(80 + (i / 10) * 95), 30);
    glLineWidth(1);
    ofSetColor(0, 0, 0);
    ofFill();
    ofCircle(static_cast<float>(80 + (i % 10) * 120), static_cast<float>(80 + (i / 10) * 95), 5);
  };
  const ofFramePixels all = renderCanvas([&] {
    for (int i = 0; i < kRings; i++) ringAt(i);
  });
  for (int i : {0, 31, 99}) {
    const ofFramePixels one = renderCanvas([&] { ringAt(i); });
    const int cx = 80 + (i % 10) * 120, cy = 80 + (i / 10) * 95;
    for (int y = cy - 40; y <= cy + 40; y++) {
      for (int x = cx - 40; x <= cx + 40; x++) {
        ASSERT_EQ(darkness(all, x, y), darkness(one, x, y)) << "ring " << i << " at (" << x << ", " << y << ")";
      }
    }
  }
}

// Curved shapes, as a string draws itself: the points the kit computes.
TEST(KitDrawingState, CurveVertexAppendsTenCatmullRomPointsFromTheFourthOn) {
  ofBeginShape();
  ofCurveVertex(0, 0);
  ofCurveVertex(10, 0);
  ofCurveVertex(20, 0);
  ofEndShape(false);
  EXPECT_TRUE(ofGetLastShapePoints().empty());

  // Evenly spaced guides: the segment is the straight line, t = k/9.
  ofBeginShape();
  ofCurveVertex(0, 0);
  ofCurveVertex(10, 0);
  ofCurveVertex(20, 0);
  ofCurveVertex(30, 6);
  ofEndShape(false);
  const std::vector<ofPoint>& pts = ofGetLastShapePoints();
  ASSERT_EQ(pts.size(), 10u);
  for (int k = 0; k < 10; k++) EXPECT_NEAR(pts[k].x, 10 + 10.0f * k / 9, 1e-4);
  EXPECT_EQ(pts[0].x, 10);
  EXPECT_EQ(pts[0].y, 0);
  EXPECT_EQ(pts[9].x, 20);
  EXPECT_EQ(pts[9].y, 0);
  // y(t) = 3(t³ − t²) from the last guide alone.
  EXPECT_NEAR(pts[3].y, -2.0f / 9, 1e-5);
  EXPECT_NEAR(pts[6].y, 3 * (8.0f / 27 - 4.0f / 9), 1e-5);

  // Every further control point adds the next segment.
  ofBeginShape();
  for (int i = 0; i < 6; i++) ofCurveVertex(static_cast<float>(10 * i), 0);
  ofEndShape(false);
  ASSERT_EQ(ofGetLastShapePoints().size(), 30u);
  EXPECT_EQ(ofGetLastShapePoints()[10].x, 20);
  EXPECT_EQ(ofGetLastShapePoints()[29].x, 40);
}

// The transform calls as walls and strings use them: move to a point, turn
// about it, draw, and pop back to the window's own pixels.
TEST(KitTransform, TranslateAndRotateZPlaceShapesAndPopRestores) {
  GlutApp run;
  const ofFramePixels f = renderCanvas([] {
    ofSetColor(0, 0, 0);
    ofFill();
    ofPushMatrix();
    ofTranslate(400, 300);
    ofPushMatrix();
    ofRotateZ(90);
    ofRect(0, -5, 100, 10);
    ofPopMatrix();
    ofRect(-5, -5, 10, 10);
    ofPopMatrix();
    ofRect(600, 300, 10, 10);
  });
  struct Case {
    const char* what;
    int x, y;
    bool dark;
  };
  const Case cases[] = {
      {"a 90-degree turn takes +x down the screen", 400, 380, true},
      {"not up the screen", 400, 220, false},
      {"nor left unturned along +x", 480, 300, false},
      {"the inner pop keeps the move", 400, 300, true},
      {"the inner pop undoes the turn", 300, 400, false},
      {"the outer pop undoes the move", 605, 305, true},
      {"where a kept move would have put it", 1005, 605, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(darkness(f, c.x, c.y) > 200, c.dark) << c.what << " (" << c.x << ", " << c.y << ")";
  }
}

TEST(KitTransform, LineWidthWidensOutlinesUntilSetBack) {
  GlutApp run;
  const ofFramePixels f = renderCanvas([] {
    ofSetColor(0, 0, 0);
    ofNoFill();
    ofSetLineWidth(5);
    ofRect(200, 200, 100, 100);
    ofSetLineWidth(1);
    ofRect(500, 200, 100, 100);
  });
  // Dark pixels across each square's left edge, halfway down.
  auto across = [&](int edge) {
    int n = 0;
    for (int x = edge - 10; x <= edge + 10; x++) n += darkness(f, x, 250) > 40;
    return n;
  };
  EXPECT_GE(across(200), 4);
  EXPECT_LE(across(500), 2);
  EXPECT_GE(across(500), 1);
}
