// The kit's number helpers: its random source, and degrees and radians.
#include <gtest/gtest.h>

#include <algorithm>

#include "ofMath.h"

TEST(KitMath, RandomfStaysInMinusOneToOne) {
  ofSeedRandom(42);
  float lo = 1, hi = -1;
  double sum = 0;
  const int n = 200000;
  for (int i = 0; i < n; i++) {
    float r = ofRandomf();
    ASSERT_GE(r, -1.0f);
    ASSERT_LT(r, 1.0f);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
    sum += r;
  }
  EXPECT_LT(lo, -0.999f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_NEAR(sum / n, 0, 0.01);
  // The same seed gives the same values.
  ofSeedRandom(7);
  float a = ofRandomf();
  ofSeedRandom(7);
  EXPECT_EQ(ofRandomf(), a);
}

TEST(KitMath, DegreesAndRadians) {
  // Worked values: 180 degrees is pi, 50 degrees is 0.872664626 radians, a
  // quarter turn is 90 degrees.
  EXPECT_FLOAT_EQ(ofDegToRad(180), 3.14159265f);
  EXPECT_FLOAT_EQ(ofDegToRad(50), 0.872664626f);
  EXPECT_FLOAT_EQ(ofRadToDeg(1.57079633f), 90.0f);
  EXPECT_FLOAT_EQ(ofRadToDeg(-0.872664626f), -50.0f);
}
