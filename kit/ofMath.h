#pragma once
#include <string>

constexpr double OF_PI = 3.14159265358979323846;
constexpr double OF_TWO_PI = 6.283185307179586;

float ofDist(float x1, float y1, float x2, float y2);
float ofClamp(float value, float lo, float hi);
float ofDegToRad(float degrees);
float ofRadToDeg(float radians);

// Uniform in [-1, 1), from the C library's generator.
float ofRandomf();
void ofSeedRandom(unsigned seed);
// Seeds the generator from the system's tick count.
void ofSeedRandom();

// Fixed notation with `precision` decimals; precision 0 gives no decimal point.
std::string ofToString(double value, int precision);
std::string ofToString(int value);
