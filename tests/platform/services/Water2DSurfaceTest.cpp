#include "services/Water2DSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// The columns stepped one by one, each end column its own outer neighbour: what the
// surface must compute to the last bit, however it arranges the work.
struct PlainColumns {
  std::vector<float> height, speed;
  bool calm = true;
  void Step(float dt, float tension, float dampening, float spread, int substeps, float spacing) {
    if (calm) return;
    const float h = dt / static_cast<float>(substeps);
    const float coupling = spread * spread / (spacing * spacing);
    const std::size_t n = height.size();
    std::vector<float> accel(n);
    for (int part = 0; part < substeps; ++part) {
      for (std::size_t i = 0; i < n; ++i) {
        float left = height[i == 0 ? 0 : i - 1];
        float right = height[i + 1 == n ? i : i + 1];
        accel[i] = -tension * height[i] - dampening * speed[i] + coupling * (left + right - 2 * height[i]);
      }
      for (std::size_t i = 0; i < n; ++i) {
        speed[i] += accel[i] * h;
        height[i] += speed[i] * h;
      }
    }
    float most = 0;
    for (std::size_t i = 0; i < n; ++i) most = std::max({most, std::abs(height[i]), std::abs(speed[i]) * 0.1f});
    if (most < 1e-6f) {
      std::fill(height.begin(), height.end(), 0.0f);
      std::fill(speed.begin(), speed.end(), 0.0f);
      calm = true;
    }
  }
};

TEST(Water2DSurface, StepsEveryColumnExactlyAsOneByOneAndSettlesOnTheSameStep) {
  struct Case {
    int columns;
    std::vector<int> pushed;  // columns pushed at the start, and again 40 steps in
  };
  const Case cases[] = {{2, {0}}, {3, {2}}, {5, {0, 4}}, {85, {0, 1, 42, 83, 84}}, {86, {7, 60}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    Water2DSurface surface;
    surface.Resize(c.columns, 0.1f);
    PlainColumns plain{std::vector<float>(static_cast<std::size_t>(c.columns)),
                       std::vector<float>(static_cast<std::size_t>(c.columns)), true};
    auto push = [&](float speed) {
      for (int column : c.pushed) {
        surface.Push(column, speed);
        plain.speed[static_cast<std::size_t>(column)] += speed;
        plain.calm = false;
      }
    };
    push(-1.7f);
    int settledAt = -1;
    for (int step = 0; step < 3000 && settledAt < 0; ++step) {
      if (step == 40) push(0.9f);
      surface.Step(0.02f, 40, 2.5f, 6, 4);
      plain.Step(0.02f, 40, 2.5f, 6, 4, 0.1f);
      for (int i = 0; i < c.columns; ++i) {
        ASSERT_EQ(surface.Height(i), plain.height[static_cast<std::size_t>(i)]) << "step " << step << " column " << i;
        ASSERT_EQ(surface.Speed(i), plain.speed[static_cast<std::size_t>(i)]) << "step " << step << " column " << i;
      }
      ASSERT_EQ(surface.calm(), plain.calm) << "step " << step;
      if (plain.calm) settledAt = step;
    }
    EXPECT_GT(settledAt, 40);  // it did come to rest, after the second push
  }
}

// Nothing looks at the columns for long stretches (a headless run): the work waits, the
// list of it stays short, and the first look sees exactly what stepping at once gives.
TEST(Water2DSurface, WorkLeftForLaterReadsTheSameAsWorkDoneAtOnce) {
  const int columns = 85;
  Water2DSurface surface;
  surface.Resize(columns, 0.1f);
  PlainColumns plain{std::vector<float>(columns), std::vector<float>(columns), true};
  std::size_t mostPending = 0;
  for (int step = 0; step < 6000; ++step) {
    if (step % 7 == 0) {  // splashes far more often than a game makes them
      const int column = (step * 13) % columns;
      const float speed = step % 2 ? -1.3f : 0.4f;
      surface.Push(column, speed);
      plain.speed[static_cast<std::size_t>(column)] += speed;
      plain.calm = false;
    }
    const float tension = step < 3000 ? 40.0f : 35.0f;  // a change of settings starts a new run
    surface.Step(0.02f, tension, 2.5f, 6, 4);
    plain.Step(0.02f, tension, 2.5f, 6, 4, 0.1f);
    mostPending = std::max(mostPending, surface.pendingCount());
    if (step == 2999 || step == 5999) {
      SCOPED_TRACE(step);
      EXPECT_GT(surface.pendingCount(), 0u);  // nothing was looked at: the work waited
      for (int i = 0; i < columns; ++i) {
        ASSERT_EQ(surface.Height(i), plain.height[static_cast<std::size_t>(i)]) << "column " << i;
        ASSERT_EQ(surface.Speed(i), plain.speed[static_cast<std::size_t>(i)]) << "column " << i;
      }
      EXPECT_EQ(surface.pendingCount(), 0u);
    }
  }
  EXPECT_GE(mostPending, 2u * (3000 / 7));  // every push and the run after it, kept
  // Left alone it comes to rest, as the one-by-one loop does, and a resize forgets what waits.
  for (int step = 0; step < 3000; ++step) {
    surface.Step(0.02f, 40, 2.5f, 6, 4);
    plain.Step(0.02f, 40, 2.5f, 6, 4, 0.1f);
  }
  EXPECT_EQ(surface.calm(), plain.calm);
  EXPECT_TRUE(surface.calm());
  surface.Push(3, 1.0f);
  surface.Resize(10, 0.1f);
  EXPECT_EQ(surface.pendingCount(), 0u);
  EXPECT_TRUE(surface.calm());
  EXPECT_EQ(surface.MaxAmplitude(), 0.0f);

  // However long nobody looks, what waits stays bounded, and still adds up the same.
  std::vector<float> pushed(10);
  std::size_t most = 0;
  for (int i = 0; i < 200'000; ++i) {
    surface.Push(i % 10, 0.001f * static_cast<float>(i % 7));
    pushed[static_cast<std::size_t>(i % 10)] += 0.001f * static_cast<float>(i % 7);
    if (i % 50 == 0) surface.Step(0.0f, 40, 2.5f, 6, 4);  // no time: changes nothing
    most = std::max(most, surface.pendingCount());
  }
  EXPECT_LE(most, std::size_t{1} << 17);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(surface.Speed(i), pushed[static_cast<std::size_t>(i)]) << "column " << i;
}

}  // namespace
}  // namespace mt
