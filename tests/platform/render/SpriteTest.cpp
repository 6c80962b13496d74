#include "render/Sprite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/Log.h"

namespace mt {
namespace {

// A maker of a `w` x `h` sprite filled with one colour, counting its calls.
std::function<std::shared_ptr<Sprite>()> Filled(int w, int h, std::atomic<int>& calls) {
  return [w, h, &calls] {
    ++calls;
    auto made = Sprite::Create("made", w, h);
    made->AllocatePixels(Color{1, 0, 0, 1});
    return made;
  };
}

TEST(Sprite, ALazySpriteIsLaidOutAtOnceAndPaintedOnceOnFirstUse) {
  std::atomic<int> calls{0};
  auto sprite = Sprite::CreateLazy("lazy", 4, 2, 50, {0.5f, 1.0f}, Filled(4, 2, calls));
  EXPECT_EQ(sprite->width, 4);
  EXPECT_EQ(sprite->worldSize().x, 4.0f / 50);
  EXPECT_TRUE(sprite->paintPending());
  EXPECT_TRUE(sprite->pixels.empty());
  EXPECT_EQ(calls, 0);

  // Every way in to the pixels paints first; many threads at once paint once.
  std::vector<std::thread> users;
  for (int i = 0; i < 8; ++i) users.emplace_back([&sprite] { EXPECT_TRUE(sprite->hasPixels()); });
  for (std::thread& user : users) user.join();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sprite->paintPending());
  EXPECT_EQ(sprite->GetPixel(3, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(sprite->Paint().pixels.size(), 4u * 2u * 4u);
  EXPECT_EQ(calls, 1);
}

TEST(Sprite, APaintingOfAnotherSizeLeavesTheSpriteClearAtItsOwnSize) {
  Log::Clear();
  std::atomic<int> calls{0};
  auto sprite = Sprite::CreateLazy("drifted", 4, 2, 100, {0.5f, 0.5f}, Filled(5, 2, calls));
  EXPECT_TRUE(sprite->hasPixels());
  EXPECT_EQ(sprite->width, 4);
  EXPECT_EQ(sprite->GetPixel(0, 0), Color::Clear());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "'drifted': its painting came out 5x2 for 4x2"));
}

}  // namespace
}  // namespace mt
