#include <gtest/gtest.h>

#include <string>

#include "AppHarness.h"
#include "GlCanvas.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"

namespace {

// Draws text into the back buffer of the real window, on white with the
// frame's pixel projection, and reads it back.
struct TextCanvas {
  GlutApp run;
  ofFramePixels frame;

  void draw(const std::string& text, float x, float y) {
    frame = renderCanvas([&] {
      ofSetColor(0, 0, 0);
      ofDrawBitmapString(text, x, y);
    });
  }
  bool ink(int x, int y) const { return darkness(frame, x, y) > 127; }
  // Inked pixels in the box [x0, x1] x [y0, y1], window pixels from the top left.
  int inked(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++)
        if (x >= 0 && y >= 0 && x < frame.width && y < frame.height && ink(x, y)) n++;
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
