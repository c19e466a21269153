#pragma once
// 2D drawing in window pixels over OpenGL 1.x, and the drawing state the kit
// keeps: background colour, fill mode, circle resolution, smoothing. A
// rectangle, circle, line or curve is one vertex-array draw; ofDrawPrimitive
// and the bitmap text use immediate mode. The calls keep the kit's state and
// make their GL calls whether or not a GL context is current; with none (the
// headless window) GL does nothing with them, and the bitmap text is not
// drawn at all.
#include <string>

enum ofFillMode { OF_FILLED = 1, OF_OUTLINE = 2 };

struct ofPoint {
  float x = 0;
  float y = 0;
};

// The colour each frame is cleared with before the app draws.
void ofBackground(int r, int g, int b);

void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);
void ofFill();
void ofNoFill();
ofFillMode ofGetFill();

void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
void ofEnableSmoothing();
void ofDisableSmoothing();
bool ofGetSmoothing();
// Turns on nicest line smoothing and alpha blending; ofEndSmoothing restores
// what was there before, except that while the kit's smoothing is on it
// leaves line smoothing on for the next outline, until ofDisableSmoothing or
// the end of the frame switches it off.
void ofStartSmoothing();
void ofEndSmoothing();

// Clamped to 1..1024; a resolution of 1 is ignored.
void ofSetCircleResolution(int res);
// Whether a circle resolution has been set, and the default set-up (22).
bool ofIsCircleResolutionSet();
void ofSetupCircle();
int ofGetCircleResolution();

// Width in pixels of the lines and outlines drawn after it.
void ofSetLineWidth(float width);

// The current transform, applied to everything drawn after it: pushed and
// popped, moved by (x, y), turned about the z axis by degrees (positive
// turns from +x towards +y, clockwise on the screen).
void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y);
void ofRotateZ(float degrees);

void ofRect(float x, float y, float w, float h);
void ofCircle(float x, float y, float r);
void ofLine(float x1, float y1, float x2, float y2);

// Curved shapes: from the fourth control point on, each ofCurveVertex appends
// ten points (t = 0, 1/9, ..., 1) of the uniform Catmull-Rom segment between
// the second and third of the last four control points.
void ofBeginShape();
void ofCurveVertex(float x, float y);
void ofEndShape(bool close);

// One primitive through the points in order, in the current colour, without
// reading or changing the fill mode or smoothing: a triangle fan, an open
// line strip, or a line loop that closes back to the first point.
enum ofPrimitiveMode { OF_PRIMITIVE_TRIANGLE_FAN, OF_PRIMITIVE_LINE_STRIP, OF_PRIMITIVE_LINE_LOOP };
void ofDrawPrimitive(ofPrimitiveMode mode, const ofPoint* points, int count);

// GLUT's 8 by 13 bitmap font, the left end of the baseline at (x, y).
void ofDrawBitmapString(const std::string& text, float x, float y);
