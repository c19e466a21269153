#include "BGeometry.h"

#include <cmath>

void bRotateAround(float cx, float cy, float& x, float& y, float angle) {
  float dx = x - cx;
  float dy = y - cy;
  float a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) + angle);
  float d = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  x = static_cast<float>(cx + d * std::cos(static_cast<double>(a)));
  y = static_cast<float>(cy + d * std::sin(static_cast<double>(a)));
}
