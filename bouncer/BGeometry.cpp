#include "BGeometry.h"

#include <cmath>

void bRotateAround(float cx, float cy, float& x, float& y, float angle) {
  // Each step is worked out in double and stored as a float.
  float dx = x - cx;
  float dy = y - cy;
  float a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) +
                               static_cast<double>(angle));
  float d = static_cast<float>(
      std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) + static_cast<double>(dy) * static_cast<double>(dy)));
  double cosA = std::cos(static_cast<double>(a));
  double sinA = std::sin(static_cast<double>(a));
  x = static_cast<float>(static_cast<double>(cx) + static_cast<double>(d) * cosA);
  y = static_cast<float>(static_cast<double>(cy) + static_cast<double>(d) * sinA);
}
