/*
 * Checks how a sprite's pixel size becomes world bounds, how sorting layer names become draw
 * orders, and how sprites handle pixel access and odd creation arguments. The renderer tests share
 * a fixture that puts one object with a SpriteRenderer into the persistent scene, while the sprite
 * tests need no application. Layers and the log are static state, so they are cleared around the
 * checks that depend on them.
 */
#include "render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "render/SortingLayers.h"

namespace mt {
namespace {

class SpriteRendererTest : public ::testing::Test {
 protected:
  // Layers are static and outlive a test, so resetting on both sides keeps an added layer from
  // shifting the orders another test expects.
  SpriteRendererTest() { SortingLayers::Reset(); }
  ~SpriteRendererTest() override { SortingLayers::Reset(); }

  // Declared first because the two initialisers below use it; members are built in this order and
  // destroyed in reverse.
  Application app;
  GameObject* object = app.scenes().persistentScene().CreateObject("Dongle 0");
  SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
};

TEST_F(SpriteRendererTest, BoundsComeFromSpriteSizePixelsPerUnitScalePivotAndTurn) {
  struct Case {
    const char* what;
    Vec2 pivot;
    Vec3 scale;
    float rotation;
    bool flipX;
    Vec3 center;
    Vec3 extents;
  };
  // The sprite is 200x100 pixels at 100 per unit, so 2x1 units. Scale 2 makes it 4x1, giving
  // extents {2, 0.5}. With the pivot at the bottom left, the centre moves from {1, 2} to {3, 2.5},
  // and mirroring puts it at x = 1 - 2 = -1.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {2, 1, 1}, 0, false, {1, 2, 0}, {2, 0.5f, 0}},
      {"bottom-left pivot", {0, 0}, {2, 1, 1}, 0, false, {3, 2.5f, 0}, {2, 0.5f, 0}},
      {"bottom-left pivot mirrored", {0, 0}, {2, 1, 1}, 0, true, {-1, 2.5f, 0}, {2, 0.5f, 0}},
      {"quarter turn", {0.5f, 0.5f}, {2, 1, 1}, 90, false, {1, 2, 0}, {0.5f, 2, 0}},
      {"negative scale", {0.5f, 0.5f}, {-1, 1, 1}, 0, false, {1, 2, 0}, {1, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer->sprite = Sprite::Create("piece", 200, 100, 100, c.pivot);
    renderer->flipX = c.flipX;
    object->transform().localPosition = {1, 2, 0};
    object->transform().localScale = c.scale;
    object->transform().localRotation = c.rotation;
    SpriteRenderer::Bounds b = renderer->bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-5f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-5f);
    EXPECT_NEAR(b.extents.x, c.extents.x, 1e-5f);
    EXPECT_NEAR(b.extents.y, c.extents.y, 1e-5f);
  }
}

TEST_F(SpriteRendererTest, BoundsWithoutASpriteAreAPointAtTheObject) {
  object->transform().localPosition = {3, 4, 0};
  SpriteRenderer::Bounds b = renderer->bounds();
  EXPECT_EQ(b.center, (Vec3{3, 4, 0}));
  EXPECT_EQ(b.size(), Vec3::Zero());
}

TEST_F(SpriteRendererTest, SortingLayersKeepDefaultFirstAndWarnOnceAboutAnUnknownName) {
  EXPECT_EQ(SortingLayers::OrderOf("Default"), 0);
  EXPECT_EQ(SortingLayers::Add("Dongle"), 1);
  EXPECT_EQ(SortingLayers::Add("Effect"), 2);
  EXPECT_EQ(SortingLayers::Add("Dongle"), 1);
  renderer->sortingLayerName = "Dongle";
  EXPECT_EQ(renderer->sortingLayerOrder(), 1);

  Log::Clear();
  renderer->sortingLayerName = "Dongel";
  // An unknown name falls back to order 0, the same as "Default". It is read twice to show that
  // the second lookup adds no warning.
  EXPECT_EQ(renderer->sortingLayerOrder(), 0);
  EXPECT_EQ(renderer->sortingLayerOrder(), 0);
  int warnings = 0;
  for (const LogEntry& e : Log::Entries()) warnings += e.message.find("'Dongel'") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1);
}

TEST(Sprite, PixelsMadeByCodeReadBackAndStayInsideTheSprite) {
  auto sprite = Sprite::Create("circle", 4, 2);
  EXPECT_FALSE(sprite->hasPixels());
  sprite->AllocatePixels(Color::Clear());
  ASSERT_TRUE(sprite->hasPixels());
  sprite->SetPixel(3, 1, Color::FromRgb8(0, 105, 20));
  sprite->SetPixel(4, 0, Color::White());  // outside: ignored
  EXPECT_EQ(sprite->GetPixel(3, 1), Color::FromRgb8(0, 105, 20));
  EXPECT_EQ(sprite->GetPixel(0, 0), Color::Clear());
  EXPECT_EQ(sprite->GetPixel(-1, 0), Color::Clear());
  EXPECT_EQ(sprite->pixels.size(), 4u * 2u * 4u);
  EXPECT_EQ(sprite->worldSize(), (Vec2{0.04f, 0.02f}));
}

TEST(Sprite, ANegativeSizeIsTakenAsEmptyWithAWarning) {
  Log::Clear();
  // Zero pixels per unit becomes 100, which keeps world sizes from dividing by zero.
  auto sprite = Sprite::Create("bad", -3, 5, 0);
  EXPECT_EQ(sprite->width, 0);
  EXPECT_EQ(sprite->pixelsPerUnit, 100);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "negative size"));
}

}  // namespace
}  // namespace mt
