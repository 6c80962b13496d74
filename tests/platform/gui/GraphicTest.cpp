/*
 * Checks text version counting, sizing an image from its sprite, and what happens to a graphic on
 * an object without a RectTransform. The tests act on components directly and read the result at
 * once, with no frame in between.
 */
#include "gui/Text.h"

#include "UiFixture.h"
#include "core/Log.h"

namespace mt {
namespace {

class GraphicTest : public UiFixture {
 protected:
  GameObject* canvas = MakeCanvas("Canvas");
};

TEST_F(GraphicTest, TextVersionMovesOnlyOnRealChanges) {
  // Made without an image, so the text is the object's only graphic.
  GameObject* object = MakeElement(canvas, "ScoreText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 50},
                                   false);
  Text* text = object->AddComponent<Text>();
  text->SetText("0");
  std::uint64_t v = text->version();
  // Setting a value that is already there must leave the version alone.
  text->SetText("0");
  text->SetColor(Color::White());
  text->SetFontSize(text->fontSize());
  text->SetAlignment(text->alignment());
  EXPECT_EQ(text->version(), v);

  text->SetText("10");
  EXPECT_GT(text->version(), v);
  // Read again after each change, so that every setter has to raise the version by itself.
  v = text->version();
  text->SetColor(Color::FromRgb8(193, 71, 71));
  EXPECT_GT(text->version(), v);
  v = text->version();
  text->SetFontSize(48);
  EXPECT_GT(text->version(), v);
}

TEST_F(GraphicTest, NativeSizeFollowsTheSpritePixelsPerUnit) {
  GameObject* object = MakeElement(canvas, "Fruit", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  Image* image = object->GetComponent<Image>();
  image->SetNativeSize();  // no sprite: nothing changes
  EXPECT_EQ(RectOf(object).sizeDelta(), (Vec2{0, 0}));

  image->SetSprite(Sprite::Create("fruit", 64, 32));
  image->SetNativeSize();
  // The element started out stretched over the canvas. Size delta and rect can both be 64x32 only
  // if the anchors now meet in one point.
  EXPECT_EQ(RectOf(object).sizeDelta(), (Vec2{64, 32}));
  EXPECT_EQ(RectOf(object).rect().size(), (Vec2{64, 32}));

  // At 50 pixels per unit the sprite is twice as large as with the default: 64 * 100 / 50 = 128.
  image->SetSprite(Sprite::Create("fruit-hd", 64, 32, 50));
  image->SetNativeSize();
  EXPECT_EQ(RectOf(object).rect().size(), (Vec2{128, 64}));
}

TEST_F(GraphicTest, AGraphicWithoutARectTransformIsReportedAndNeverHit) {
  Log::Clear();
  // CreateChild alone gives no RectTransform, and the warning must come as soon as the image is
  // added.
  GameObject* stray = canvas->CreateChild("Stray");
  stray->AddComponent<Image>();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "has no RectTransform"));
  EXPECT_TRUE(app.Get<EventSystem>().RaycastAll({540, 960}).empty());
}

}  // namespace
}  // namespace mt
