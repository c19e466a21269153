/*
 * Small numeric helpers: distance, clamping, degree and radian conversion, a random float in [-1,
 * 1) from the C library's rand, and numbers to text.
 */
#include "ofMath.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

float ofDist(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

float ofClamp(float value, float lo, float hi) {
  // With lo above hi, a value below lo returns lo before hi is checked.
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

float ofDegToRad(float degrees) { return static_cast<float>(degrees * (OF_PI / 180.0)); }
float ofRadToDeg(float radians) { return static_cast<float>(radians * (180.0 / OF_PI)); }

float ofRandomf() {
  // Scaled by the generator's own range so the result stays in [-1, 1)
  // whatever RAND_MAX is.
  double unit = std::rand() / (static_cast<double>(RAND_MAX) + 1.0);
  float r = static_cast<float>(unit * 2.0 - 1.0);
  // Where float rounding lifts a value just under 1 to exactly 1.0f, it is replaced by the largest
  // float below 1.
  return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}

void ofSeedRandom(unsigned seed) { std::srand(seed); }

void ofSeedRandom() {
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  std::srand(static_cast<unsigned>(ticks));
}

std::string ofToString(double value, int precision) {
  char text[64];
  // A negative precision is treated as 0, so no decimal point is printed.
  std::snprintf(text, sizeof text, "%.*f", precision < 0 ? 0 : precision, value);
  return text;
}

std::string ofToString(int value) { return std::to_string(value); }
