/*
 * Checks ofCircleSlice in two ways: the rim points it leaves in ofCircleSliceLastRim, under a
 * headless app with no GL context, and what it actually sends to GL, caught in feedback mode under
 * a real window. The expected rims are built on a counter-clockwise circle with y pointing up,
 * then flipped into screen y, which points down. feedbackOf sorts the feedback buffer into
 * polygons and line segments. The submission tests match those against the last rim: filled slices
 * must form a fan, and outlines must form a path from the centre.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AppHarness.h"
#include "GlCanvas.h"
#include "ofCircleSlice.h"
#include "ofGraphicsInternal.h"
#include "ofMath.h"

namespace {
constexpr float kCx = 640, kCy = 512, kR = 100;
// -120 degrees in radians: with high at 0 this is the menu's first slice of three.
const float kMenuLow = static_cast<float>(-OF_TWO_PI / 3);

// Negating the y offset makes angles count counter-clockwise on the y-down screen, so (740, 512)
// gives 0 and (640, 412) gives pi/2.
double angleOf(const ofPoint& p) { return std::atan2(-(p.y - kCy), p.x - kCx); }

bool near(const ofPoint& a, const ofPoint& b, float tol = 0.01f) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}
}  // namespace

// Where the rim points lie; no GL context needed.
class SliceGeometry : public testing::Test {
 protected:
  HeadlessApp run;  // circle resolution 66, smoothing on
};

struct SliceCase {
  const char* name;
  float low, high;
  bool radians;
  double startDeg, spanDeg;  // on the counter-clockwise (y up) circle
};

TEST_F(SliceGeometry, RimRunsFromLowThroughSpan) {
  const SliceCase cases[] = {
      {"menu slice", kMenuLow, 0, true, -120, 120},
      {"whole disc", static_cast<float>(-OF_TWO_PI), 0, true, -360, 360},
      {"350 to 10 wraps through 0", 350, 10, false, 350, 20},
      {"10 to 350 does not wrap", 10, 350, false, 10, 340},
      {"low equal to high", 45, 45, false, 45, 0},
      {"0 to 90", 0, 90, false, 0, 90},
  };
  for (const SliceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ofFill();
    ofCircleSlice(kCx, kCy, kR, c.low, c.high, false, c.radians);
    std::vector<ofPoint> rim = ofCircleSliceLastRim();
    ASSERT_EQ(rim.size(), 66u);
    for (size_t i = 0; i < rim.size(); i++) {
      // 66 points include both ends, so point i sits at start + span * i / 65. For the menu slice,
      // point 65 is at 0 degrees, which is (740, 512).
      double a = (c.startDeg + c.spanDeg * i / 65.0) * OF_PI / 180.0;
      // Subtracting the sine turns the y-up circle into screen y.
      ofPoint want{static_cast<float>(kCx + kR * std::cos(a)), static_cast<float>(kCy - kR * std::sin(a))};
      ASSERT_TRUE(near(rim[i], want, 0.02f))
          << "point " << i << " at " << rim[i].x << "," << rim[i].y << ", want " << want.x << "," << want.y;
    }
  }
}

TEST_F(SliceGeometry, ScreenPlacement) {
  ofFill();
  // 0 to 90 degrees: the quarter right of and above the centre on the screen.
  ofCircleSlice(kCx, kCy, kR, 0, 90, false, false);
  std::vector<ofPoint> rim = ofCircleSliceLastRim();
  EXPECT_TRUE(near(rim.front(), {kCx + kR, kCy}));
  EXPECT_TRUE(near(rim.back(), {kCx, kCy - kR}));
  for (const ofPoint& p : rim) {
    EXPECT_GE(p.x, kCx - 0.01f);
    EXPECT_LE(p.y, kCy + 0.01f);
  }
  // The menu's first slice of three: clockwise on the screen from 3 o'clock
  // to 7 o'clock, so below the centre.
  ofCircleSlice(kCx, kCy, kR, kMenuLow, 0, false, true);
  for (const ofPoint& p : ofCircleSliceLastRim()) EXPECT_GE(p.y, kCy - 0.01f);
  // 350 to 10: a narrow wedge at 3 o'clock.
  ofCircleSlice(kCx, kCy, kR, 350, 10, false, false);
  for (const ofPoint& p : ofCircleSliceLastRim()) {
    EXPECT_LE(std::fabs(angleOf(p)), 10.01 * OF_PI / 180);
  }
}

TEST_F(SliceGeometry, ResolutionDefaultsAndLimits) {
  ofResetDrawingState();
  ofFill();
  // After the reset no resolution is set; the first slice then fixes it at 22.
  EXPECT_FALSE(ofIsCircleResolutionSet());
  ofCircleSlice(kCx, kCy, kR, 0, 90, false, false);
  EXPECT_EQ(ofCircleSliceLastRim().size(), 22u);
  EXPECT_TRUE(ofIsCircleResolutionSet());
  EXPECT_EQ(ofGetCircleResolution(), 22);

  struct {
    int asked, kept;
  } steps[] = {{5, 5}, {1, 5}, {0, 5}, {-3, 5}, {2, 2}, {2000, 1024}, {1024, 1024}};
  for (auto s : steps) {
    ofSetCircleResolution(s.asked);
    EXPECT_EQ(ofGetCircleResolution(), s.kept) << "asked " << s.asked;
  }
  ofCircleSlice(kCx, kCy, kR, 0, 360, false, false);
  std::vector<ofPoint> rim = ofCircleSliceLastRim();
  ASSERT_EQ(rim.size(), 1024u);
  // A full 0 to 360 turn ends where it began, up to rounding.
  EXPECT_TRUE(near(rim.front(), rim.back(), 0.05f));
}

// What reaches GL, caught in feedback mode: window coordinates, y turned
// back to run downwards.
struct Feedback {
  std::vector<std::vector<ofPoint>> polygons;
  std::vector<std::pair<ofPoint, ofPoint>> lines;
  int other = 0;
};

// Draws inside renderCanvas with GL in feedback mode, so nothing is rasterised. GL_2D makes each
// vertex two floats in window coordinates, and glRenderMode returns the count written, which is
// negative if the 65536-float buffer overflowed.
Feedback feedbackOf(const std::function<void()>& draw) {
  Feedback fb;
  renderCanvas([&] {
    const float h = static_cast<float>(ofGetHeight());
    std::vector<GLfloat> buf(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_2D, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint n = glRenderMode(GL_RENDER);
    ASSERT_GE(n, 0) << "feedback buffer overflow";
    auto vertex = [&](GLint& i) {
      // GL window y runs upwards; subtracting it from the height matches the rim's screen
      // coordinates.
      ofPoint p{buf[i], h - buf[i + 1]};
      i += 2;
      return p;
    };
    for (GLint i = 0; i < n;) {
      GLint token = static_cast<GLint>(buf[i++]);
      if (token == GL_POLYGON_TOKEN) {
        // A polygon token is followed by its vertex count, then that many vertices.
        int count = static_cast<int>(buf[i++]);
        std::vector<ofPoint> poly;
        for (int k = 0; k < count; k++) poly.push_back(vertex(i));
        fb.polygons.push_back(poly);
      } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
        ofPoint a = vertex(i);
        ofPoint b = vertex(i);
        fb.lines.push_back({a, b});
      } else if (token == GL_PASS_THROUGH_TOKEN) {
        // A pass-through token carries one value.
        i += 1;
        fb.other++;
      } else {
        // The remaining tokens are taken as carrying a single two-float vertex.
        i += 2;
        fb.other++;
      }
    }
  });
  return fb;
}

class SliceSubmission : public testing::Test {
 protected:
  GlutApp run;  // circle resolution 66, smoothing on
};

TEST_F(SliceSubmission, FilledSliceIsOneFanOver66RimPoints) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "not closed");
    ofFill();
    Feedback fb = feedbackOf([&] { ofCircleSlice(kCx, kCy, kR, kMenuLow, 0, closed, true); });
    std::vector<ofPoint> rim = ofCircleSliceLastRim();
    ASSERT_EQ(rim.size(), 66u);
    // A fan of 67 vertices: 65 triangles, each the centre and two rim
    // neighbours.
    ASSERT_EQ(fb.polygons.size(), 65u);
    EXPECT_TRUE(fb.lines.empty());
    for (size_t k = 0; k < fb.polygons.size(); k++) {
      const std::vector<ofPoint>& tri = fb.polygons[k];
      ASSERT_EQ(tri.size(), 3u);
      // GL may reorder a triangle's vertices, so each expected corner is searched for rather than
      // matched by position.
      for (const ofPoint& want : {ofPoint{kCx, kCy}, rim[k], rim[k + 1]}) {
        EXPECT_TRUE(std::any_of(tri.begin(), tri.end(), [&](const ofPoint& p) { return near(p, want); }))
            << "triangle " << k << " lacks " << want.x << "," << want.y;
      }
    }
  }
}

TEST_F(SliceSubmission, OutlineRunsFromCentreAlongTheRim) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "not closed");
    ofNoFill();
    Feedback fb = feedbackOf([&] { ofCircleSlice(kCx, kCy, kR, kMenuLow, 0, closed, true); });
    std::vector<ofPoint> rim = ofCircleSliceLastRim();
    // The expected outline runs centre, every rim point, and the centre again only when closed, so
    // 67 or 68 points give 66 or 67 segments.
    std::vector<ofPoint> path{{kCx, kCy}};
    path.insert(path.end(), rim.begin(), rim.end());
    if (closed) path.push_back({kCx, kCy});
    // Not closed: the radius at the low angle and the arc (66 segments);
    // closed: back to the centre as well (67).
    EXPECT_TRUE(fb.polygons.empty());
    ASSERT_EQ(fb.lines.size(), path.size() - 1);
    for (size_t k = 0; k < fb.lines.size(); k++) {
      EXPECT_TRUE(near(fb.lines[k].first, path[k]) && near(fb.lines[k].second, path[k + 1]))
          << "segment " << k;
    }
  }
}

// The smoothing steps turn blending on. With blending off and a translucent
// colour, a shape drawn inside them comes out pale; outside them, solid.
TEST_F(SliceSubmission, SmoothingStepsRunOnlyForOutlines) {
  struct {
    const char* name;
    bool filled, smoothing, pale;
  } cases[] = {
      {"outline, smoothing on", false, true, true},
      {"outline, smoothing off", false, false, false},
      {"filled, smoothing on", true, true, false},
      {"filled, smoothing off", true, false, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    ofDisableAlphaBlending();
    if (c.smoothing) ofEnableSmoothing(); else ofDisableSmoothing();
    // Alpha 100 counts only if blending is on, giving a darkness near 100; without blending the
    // black comes out at full 255.
    ofFramePixels f = renderCanvas([&] {
      ofSetColor(0, 0, 0, 100);
      if (c.filled) ofFill(); else ofNoFill();
      ofCircleSlice(kCx, kCy, kR, kMenuLow, 0, false, true);
    });
    int darkest = 0;
    // The box covers the menu slice below the centre, x 540 to 740 and y 512 to 612, with a
    // margin.
    for (int y = 400; y < 630; y++)
      for (int x = 520; x < 760; x++) darkest = std::max(darkest, darkness(f, x, y));
    if (c.pale) {
      EXPECT_GT(darkest, 20);
      EXPECT_LE(darkest, 110);
    } else {
      EXPECT_GE(darkest, 250);
    }
    // What the steps changed is back.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
  }
}
