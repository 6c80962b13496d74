#include "services/Water2DSurface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mt {
namespace {

TEST(Water2DSurface, PushTravelsSidewaysAndDiesOut) {
  Water2DSurface surface;
  surface.Resize(41, 0.1f);
  surface.Push(20, -2.0f);
  for (int i = 0; i < 10; ++i) surface.Step(0.02f, 40, 2.5f, 6, 4);
  EXPECT_LT(surface.Height(20), 0.0f);
  EXPECT_NE(surface.Height(25), 0.0f);
  EXPECT_FLOAT_EQ(surface.Height(15), surface.Height(25));  // symmetric about the push
  for (int i = 0; i < 500; ++i) surface.Step(0.02f, 40, 2.5f, 6, 4);
  EXPECT_LT(surface.MaxAmplitude(), 1e-4f);
}

TEST(Water2DSurface, OutOfRangeColumnsAndBadPushesAreIgnored) {
  Water2DSurface surface;
  surface.Resize(0, 0.1f);
  EXPECT_EQ(surface.columnCount(), 2);
  surface.Push(-1, 1);
  surface.Push(2, 1);
  surface.Push(0, std::nanf(""));
  surface.Step(0.02f, 40, 2.5f, 6, 4);
  EXPECT_EQ(surface.MaxAmplitude(), 0.0f);
  EXPECT_EQ(surface.Height(7), 0.0f);
}

}  // namespace
}  // namespace mt
