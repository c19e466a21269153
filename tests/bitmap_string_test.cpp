#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "AppHarness.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"

namespace {

// Draws text into the back buffer of the real window, on white with the
// frame's pixel projection, and reads it back (rows from the top).
struct TextCanvas {
  GlutApp run;
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;

  void draw(const std::string& text, float x, float y) {
    run.frame();  // leaves the pixel projection in place
    w = ofGetWidth();
    h = ofGetHeight();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ofSetColor(0, 0, 0);
    ofDrawBitmapString(text, x, y);
    glFinish();
    rgb.assign(static_cast<size_t>(w) * h * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  }
  bool ink(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
    return p[0] + p[1] + p[2] < 3 * 128;
  }
  // Inked pixels in the box [x0, x1] x [y0, y1], window pixels from the top left.
  int inked(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++)
        if (x >= 0 && y >= 0 && x < w && y < h && ink(x, y)) n++;
    return n;
  }
};

}  // namespace

TEST(BitmapString, GlyphsStandOnTheBaselineEightPixelsApart) {
  TextCanvas c;
  c.draw(ofToString(40 / 25, 0) + ofToString(1000 / 25, 0), 200, 100);  // "140"
  EXPECT_GT(c.inked(200, 88, 207, 99), 5);    // "1"
  EXPECT_GT(c.inked(208, 88, 215, 99), 5);    // "4"
  EXPECT_GT(c.inked(216, 88, 223, 99), 5);    // "0"
  EXPECT_EQ(c.inked(224, 80, 240, 115), 0);   // nothing after three glyphs
  EXPECT_EQ(c.inked(190, 80, 199, 115), 0);   // nothing before the start
  EXPECT_EQ(c.inked(200, 101, 230, 115), 0);  // digits have no descenders
  EXPECT_EQ(c.inked(200, 70, 230, 86), 0);    // and are under 13 rows tall
}

// A label whose start lies beyond the window's edge (a head carried past the
// edge for a frame) still shows the part that lies inside.
TEST(BitmapString, TextStartingBeyondTheEdgeShowsItsVisiblePart) {
  TextCanvas c;
  c.draw("4444", -12, 100);
  EXPECT_GT(c.inked(0, 88, 20, 99), 5);
  c.draw("4444", 300, static_cast<float>(ofGetHeight() + 4));
  EXPECT_GT(c.inked(300, ofGetHeight() - 8, 331, ofGetHeight() - 1), 5);
}
