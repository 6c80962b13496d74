/*
 * Renders small scenes through SceneRenderer into a software target and compares single pixels
 * with colours worked out by hand. The fixture fixes the geometry at 10 pixels a unit with the
 * origin at pixel (50, 100) and y growing upwards, so every expected pixel follows from a world
 * position. A test builds its objects, calls Draw to render a frame, and reads further pixels from
 * that same picture until something changes. A derived fixture adds a canvas whose elements are
 * placed directly in screen pixels. Text tests count how often text is rasterized, since pictures
 * are kept between frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Layers.h"
#include "core/Scene.h"
#include "gui/Button.h"
#include "gui/Canvas.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "render/Camera.h"
#include "render/SceneRenderer.h"
#include "render/SoftwareRenderTarget.h"
#include "render/SortingLayers.h"
#include "render/SpritePainter.h"
#include "render/SpriteRenderer.h"
#include "services/LocalizedTextStore.h"
#include "services/Water2D.h"

namespace mt {
namespace {

// Channels of exactly 0 or 1 survive storage in 8 bits, so pixels of these colours can be compared
// for equality.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBackground{0, 0, 0, 1};

// A 100 x 200 screen and a camera 20 units high at the origin: 10 pixels a unit, the world
// origin at pixel (50, 100).
class SceneRendererTest : public ::testing::Test {
 protected:
  // The sorting layers are shared by all tests, so they are reset here and again in the
  // destructor; a layer left behind would change the stacking elsewhere.
  SceneRendererTest() {
    SortingLayers::Reset();
    script.SetScreenSize(100, 200);
    app.RunFrame();
    GameObject* cameraObject = scene().CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<Camera>();
    // This is half the visible height: 20 units over 200 pixels gives the 10 pixels a unit that
    // the tests count with.
    camera->orthographicSize = 10;
    camera->backgroundColor = kBackground;
  }
  ~SceneRendererTest() override { SortingLayers::Reset(); }

  Scene& scene() { return app.scenes().persistentScene(); }

  // A solid square sprite (no pixels) of `units` world units at (x, y).
  SpriteRenderer* Square(const char* name, Vec2 at, float units, Color color) {
    GameObject* object = scene().CreateObject(name);
    object->transform().localPosition = {at.x, at.y, 0};
    auto* renderer = object->AddComponent<SpriteRenderer>();
    // The third number is pixels per unit: for 2 units it is 50, so the 100 pixel sprite spans 2
    // units, or 20 pixels on the screen. Without a pixel buffer it is drawn as a flat area of the
    // renderer's colour.
    renderer->sprite = Sprite::Create(name, 100, 100, 100.0f / units);
    renderer->color = color;
    return renderer;
  }

  // Renders the whole scene anew and then reads one pixel. After a change to the scene this has to
  // be called before target.PixelAt, which otherwise still shows the previous frame.
  Color Draw(int x, int y) {
    renderer.Render(target);
    return target.PixelAt(x, y);
  }

  Application app;
  // Initialized from app, so it must stay declared after it: members are built in the order of
  // their declaration.
  ScriptedInput& script = app.Get<Input>().UseScriptedInput();
  SceneRenderer renderer;
  SoftwareRenderTarget target{100, 200};
};

struct OrderCase {
  const char* name;
  const char* firstLayer;
  int firstOrder;
  const char* secondLayer;
  int secondOrder;
  bool firstOnTop;
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class SortingOrderTest : public SceneRendererTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortingOrderTest, TheLaterLayerThenTheHigherOrderIsOnTop) {
  // The order of the Add calls is the stacking order: a layer added later is drawn on top.
  SortingLayers::Add("Back");
  SortingLayers::Add("Front");
  const OrderCase& c = GetParam();
  SpriteRenderer* first = Square("first", {0, 0}, 2, kRed);
  first->sortingLayerName = c.firstLayer;
  first->sortingOrder = c.firstOrder;
  // Half a unit is 5 pixels: the first square covers columns 40 to 60, this one 45 to 65.
  SpriteRenderer* second = Square("second", {0.5f, 0}, 2, kGreen);
  second->sortingLayerName = c.secondLayer;
  second->sortingOrder = c.secondOrder;

  // (53, 100) lies in both squares; (44, 100) only in the first.
  Color overlap = Draw(53, 100);
  EXPECT_EQ(overlap, c.firstOnTop ? kRed : kGreen);
  EXPECT_EQ(target.PixelAt(44, 100), kRed);
}

// In the tie the object created later wins. In the unknown layer case the first object would lose
// such a tie, so it is its order of 1 against 0 that puts it on top. The names become part of the
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingOrderTest,
    ::testing::Values(OrderCase{"LayerBeatsOrder", "Front", -5, "Back", 9, true},
                      OrderCase{"LaterLayerOnTop", "Back", 0, "Front", 0, false},
                      OrderCase{"HigherOrderOnTop", "Default", 3, "Default", 1, true},
                      OrderCase{"TieGoesToTheLaterObject", "Back", 2, "Back", 2, false},
                      OrderCase{"UnknownLayerCountsAsDefault", "NoSuchLayer", 1, "Default", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRendererTest, SpritesFollowPositionScaleRotationAndFlip) {
  // A 4 x 2 unit sprite, left half red and right half green.
  auto sprite = Sprite::Create("halves", 4, 2, 1);
  sprite->AllocatePixels();
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) sprite->SetPixel(x, y, x < 2 ? kRed : kGreen);
  }
  GameObject* object = scene().CreateObject("halves");
  object->transform().localPosition = {1, 2, 0};  // pixel (60, 120)
  auto* renderer = object->AddComponent<SpriteRenderer>();
  renderer->sprite = sprite;

  // At one pixel per unit the sprite is 40 by 20 screen pixels around (60, 120): columns 40 to 80,
  // rows 110 to 130, red on the left.
  EXPECT_EQ(Draw(45, 120), kRed);
  EXPECT_EQ(target.PixelAt(75, 120), kGreen);
  EXPECT_EQ(target.PixelAt(60, 135), kBackground);

  renderer->flipX = true;
  EXPECT_EQ(Draw(45, 120), kGreen);
  EXPECT_EQ(target.PixelAt(75, 120), kRed);

  // Turned a quarter to the left: the left half now points down; scale doubles it.
  renderer->flipX = false;
  object->transform().localRotation = 90;
  object->transform().localScale = {2, 2, 1};
  // Doubled and turned, it covers rows 80 to 160 and columns 40 to 80. Column 85 would be covered
  // if the scale were applied without the turn.
  EXPECT_EQ(Draw(60, 90), kRed);
  EXPECT_EQ(target.PixelAt(60, 150), kGreen);
  EXPECT_EQ(target.PixelAt(85, 120), kBackground);
}

TEST_F(SceneRendererTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  SpriteRenderer* square = Square("square", {0, 0}, 2, kRed);
  EXPECT_EQ(Draw(50, 100), kRed);
  square->SetEnabled(false);
  EXPECT_EQ(Draw(50, 100), kBackground);
  // Enabled again first, so that the last check depends on the inactive object alone.
  square->SetEnabled(true);
  square->gameObject().SetActive(false);
  EXPECT_EQ(Draw(50, 100), kBackground);
}

// A lazy picture of `units` world units, painted red the first time its pixels are asked for.
std::shared_ptr<Sprite> LazyRed(const char* name, float units, std::function<void()> whilePainting = {}) {
  // The sprite is 10 pixels wide at 10 / units pixels per unit, so `units` wide in the world. The
  // callback is held by value because painting happens long after this function has returned, on
  // whichever thread asks for the pixels.
  return Sprite::CreateLazy(name, 10, 10, 10.0f / units, {0.5f, 0.5f}, [whilePainting] {
    if (whilePainting) whilePainting();
    auto made = Sprite::Create("made", 10, 10);
    made->AllocatePixels(kRed);
    return made;
  });
}

// A frame paints the lazy pictures it shows and none of those it does not.
TEST_F(SceneRendererTest, AFramePaintsOnlyTheLazyPicturesItShows) {
  struct Case {
    const char* name;
    Vec2 at;
    Vec3 scale;
    float alpha;
    bool enabled;
    bool painted;
  };
  // One frame shows all cases together. At x 5 the picture spans columns 90 to 110, so half of it
  // is visible and it must be painted; at x 30 it lies around column 350. The rest are in view but
  // can leave no mark, so painting them would be wasted.
  const Case cases[] = {
      {"on screen", {0, 0}, {1, 1, 1}, 1, true, true},
      {"half off the edge", {5, 0}, {1, 1, 1}, 1, true, true},
      {"off screen", {30, 0}, {1, 1, 1}, 1, true, false},
      {"no height", {0, 0}, {1, 0, 1}, 1, true, false},
      {"clear", {0, 0}, {1, 1, 1}, 0, true, false},
      {"switched off", {0, 0}, {1, 1, 1}, 1, false, false},
  };
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (const Case& c : cases) {
    GameObject* object = scene().CreateObject(c.name);
    object->transform().localPosition = {c.at.x, c.at.y, 0};
    object->transform().localScale = c.scale;
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = LazyRed(c.name, 2);
    renderer->color = Color{1, 1, 1, c.alpha};
    renderer->SetEnabled(c.enabled);
    // Kept so that each picture can be asked after the frame whether its painting is still
    // pending.
    sprites.push_back(renderer->sprite);
  }
  EXPECT_EQ(Draw(50, 100), kRed);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(!sprites[i]->paintPending(), cases[i].painted) << cases[i].name;
  }
}

// A picture a worker is painting while a frame shows it is drawn whole: the frame waits for it.
TEST_F(SceneRendererTest, APictureBeingPaintedOnAWorkerIsDrawnWhole) {
  auto& painter = app.Install(std::make_unique<SpritePainter>());
  // The worker and the test signal each other through these. The painting function captures them
  // by reference, so they have to outlive it.
  std::atomic<bool> started{false}, release{false};
  auto sprite = LazyRed("slow", 4, [&] {
    started = true;
    while (!release) std::this_thread::yield();
  });
  // A green ground 80 pixels wide under the 40 pixel picture: a frame that skipped the unfinished
  // picture would show green in the middle.
  Square("under", {0, 0}, 8, kGreen);
  GameObject* object = scene().CreateObject("slow");
  object->AddComponent<SpriteRenderer>()->sprite = sprite;
  // The loop after this waits until the painting has begun; otherwise the frame might find the
  // picture untouched and paint it itself.
  painter.Add(std::vector<std::shared_ptr<Sprite>>{sprite}, true);
  while (!started) std::this_thread::yield();
  // The painting goes on a little while the frame is begun.
  std::thread releaser([&] {
    // The release has to come from another thread, because this test's own thread is then inside
    // Draw, waiting for the picture. Releasing after Draw would wait for ever.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
  });
  EXPECT_EQ(Draw(50, 100), kRed);
  EXPECT_EQ(target.PixelAt(50 + 19, 100), kRed);
  EXPECT_EQ(target.PixelAt(50 + 25, 100), kGreen);
  // A std::thread must be joined before it is destroyed, or the program terminates.
  releaser.join();
  painter.Finish();
}

TEST_F(SceneRendererTest, WaterIsDrawnUnderItsSurfaceOverWhatIsBehind) {
  // White over the full width and from y -15 to 5, so any tint in the checked column comes from
  // the water.
  Square("sunk", {0, -5}, 20, Color::White());
  GameObject* object = scene().CreateObject("Water");
  object->transform().localPosition = {0, -5, 0};
  auto* water = object->AddComponent<Water2D>();
  water->width = 8;
  water->height = 4;  // from y -7 (pixel 30) to -3 (pixel 70)
  Color under = Draw(50, 50);
  EXPECT_LT(under.r, 0.9f);
  EXPECT_GT(under.b, under.r);
  // Ten pixels above the surface and, next, ten below the bottom: the tint ends with the water's
  // box.
  EXPECT_EQ(target.PixelAt(50, 80), Color::White());
  EXPECT_EQ(target.PixelAt(50, 20), Color::White());
}

TEST_F(SceneRendererTest, WithAFrontLayerWhatLiesUnderTheSurfaceIsSeenThroughTheWater) {
  SortingLayers::Add("Water");
  SortingLayers::Add("Piece");
  SortingLayers::Add("WaterFront");
  SortingLayers::Add("Above");
  // A white piece half under the surface, and a white square above the veil's layer.
  SpriteRenderer* piece = Square("piece", {0, -3}, 4, Color::White());
  piece->sortingLayerName = "Piece";
  // Covers columns 70 to 90 and rows 40 to 60, fully inside the water's box, so only its layer can
  // keep it white.
  SpriteRenderer* above = Square("above", {3, -5}, 2, Color::White());
  above->sortingLayerName = "Above";
  GameObject* object = scene().CreateObject("Water");
  object->transform().localPosition = {0, -5, 0};
  auto* water = object->AddComponent<Water2D>();
  water->width = 10;
  water->height = 4;  // up to y -3 (pixel 70)
  const Color under = Draw(50, 60);
  EXPECT_LT(under.r, 0.95f) << "tinted through the water";
  EXPECT_GT(under.b, under.r);
  EXPECT_EQ(target.PixelAt(50, 80), Color::White()) << "above the surface it is as it is";
  EXPECT_EQ(target.PixelAt(80, 50), Color::White()) << "a layer above the veil is not veiled";

  // Without the layer there is no veil: the piece, drawn over the water, shows as it is.
  renderer.waterFrontSortingLayer = "NoSuchLayer";
  // Pure white here shows that the tint seen before came from the veil and not from the water
  // drawn behind the piece.
  EXPECT_EQ(Draw(50, 60), Color::White());
}

TEST_F(SceneRendererTest, TheDrawOffsetAndTheDrawScaleMoveOnlyThePicture) {
  SpriteRenderer* square = Square("square", {0, 0}, 2, kRed);  // pixels 40..60 across
  Camera* camera = Camera::main();
  const Vec3 before = camera->ScreenToWorldPoint({70, 100});
  // The square moves from columns 40 to 60 to columns 20 to 40, so column 55, red before, now
  // shows the background.
  camera->drawOffset = {2, 0};  // the picture moves 2 units (20 pixels) left
  EXPECT_EQ(Draw(30, 100), kRed);
  EXPECT_EQ(target.PixelAt(55, 100), kBackground);
  EXPECT_EQ(camera->ScreenToWorldPoint({70, 100}).x, before.x) << "the pointer's world stays";
  // Put back to zero, so that the pixels checked for the draw scale are counted from the centre
  // again.
  camera->drawOffset = {};

  square->drawScale = {2, 0.5f};  // 4 units wide, 1 high, about its centre
  EXPECT_EQ(Draw(32, 100), kRed);
  EXPECT_EQ(target.PixelAt(27, 100), kBackground);
  // Half the height leaves rows 95 to 105; the unscaled square would reach row 110 and cover this
  // pixel.
  EXPECT_EQ(target.PixelAt(50, 108), kBackground);
  EXPECT_EQ(square->bounds().size().x, 2.0f) << "its bounds are the sprite's, unstretched";
}

// A canvas drawn 1:1 on the 100 x 200 screen, over the world.
class CanvasDrawingTest : public SceneRendererTest {
 protected:
  GameObject* Element(const char* name, Vec2 position, Vec2 size) {
    // The first element creates the canvas and later ones share it, so a test without elements has
    // none.
    if (!canvas) {
      canvas = scene().CreateObject("Canvas");
      canvas->layer = Layers::UI;
      canvas->UseTransform<RectTransform>();
      canvas->AddComponent<Canvas>();
    }
    GameObject* object = canvas->CreateChild(name);
    object->layer = Layers::UI;
    // With zeros for the first three pairs, `position` is the element's bottom-left corner
    // measured from that of the screen, and one canvas unit is one pixel.
    object->UseTransform<RectTransform>().SetLayout({0, 0}, {0, 0}, {0, 0}, position, size);
    return object;
  }

  GameObject* canvas = nullptr;
};

TEST_F(CanvasDrawingTest, ImagesCoverTheWorldAndAPressedButtonIsDarker) {
  Square("world", {0, 0}, 20, kRed);
  GameObject* panel = Element("panel", {10, 10}, {30, 30});
  panel->AddComponent<Image>()->SetColor(kGreen);
  GameObject* buttonObject = Element("button", {50, 50}, {40, 40});
  buttonObject->AddComponent<Image>()->SetColor(Color::White());
  buttonObject->AddComponent<Button>();

  EXPECT_EQ(Draw(20, 20), kGreen);
  // Between the panel, which ends at 40, and the button, which starts at 50: the world shows
  // through where no element lies.
  EXPECT_EQ(target.PixelAt(45, 45), kRed);
  EXPECT_EQ(target.PixelAt(70, 70), Color::White());

  script.SetPointer({70, 70}, true);
  // The press reaches the button through the application's frames, not through rendering, so
  // frames have to run before the next Draw.
  app.RunFrames(2);
  // Stops here if the press did not arrive, as the colours below would then say nothing about a
  // pressed button.
  ASSERT_TRUE(buttonObject->GetComponent<Button>()->isPressed());
  Color pressed = Draw(70, 70);
  EXPECT_LT(pressed.r, 0.9f);
  EXPECT_GT(pressed.r, 0.5f);
}

TEST_F(CanvasDrawingTest, AnUnchangedTextIsNotRenderedAgain) {
  if (renderer.text().fontPath().empty()) GTEST_SKIP() << "no font on this system";
  GameObject* object = Element("label", {0, 100}, {100, 60});
  auto* label = object->AddComponent<Text>();
  label->SetText("Best : 12");
  label->SetFontSize(20);
  label->SetAlignment(TextAnchor::MiddleCenter);

  // Five frames of the same label may cost one rasterization; the count stays at 1.
  for (int frame = 0; frame < 5; ++frame) renderer.Render(target);
  EXPECT_EQ(renderer.text().renderCount(), 1u);
  label->SetColor(kRed);  // a tint, not a new picture
  // Setting equal text again must not count as a change either.
  label->SetText("Best : 12");
  renderer.Render(target);
  EXPECT_EQ(renderer.text().renderCount(), 1u);

  label->SetText("최고 13");
  renderer.Render(target);
  // The second frame checks that the new picture is kept in turn: the count rises by one, not by
  // two.
  renderer.Render(target);
  EXPECT_EQ(renderer.text().renderCount(), 2u);
  label->SetFontSize(18);
  renderer.Render(target);
  EXPECT_EQ(renderer.text().renderCount(), 3u);

  // The text shows red somewhere in its rectangle, and nowhere outside it.
  int red = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (target.PixelAt(x, y).r > 0.5f) {
        ++red;
        // The label is as wide as the screen, so only the rows can be wrong. The ground is black,
        // which makes any strong red part of the text.
        EXPECT_TRUE(y >= 100 && y < 160) << x << "," << y;
      }
    }
  }
  EXPECT_GT(red, 20);
  // A label that is not drawn lets go of its picture.
  object->SetActive(false);
  // The cache is emptied by a rendered frame that lacks the label, not by SetActive itself.
  renderer.Render(target);
  EXPECT_EQ(renderer.textsCached(), 0u);
}

TEST_F(CanvasDrawingTest, AChangeOfLanguageRedrawsTheSameWordsInItsFace) {
  // The face names expected below belong to this one font collection, so another font is skipped,
  // not failed.
  if (renderer.text().fontPath().find("NotoSansCJK-Regular.ttc") == std::string::npos) {
    GTEST_SKIP() << "the Noto Sans CJK collection is not installed";
  }
  LocalizedTextStore& texts = app.Get<LocalizedTextStore>();
  texts.LoadTableText(R"({"languages": ["English"], "texts": {}})");
  GameObject* object = Element("label", {0, 100}, {100, 60});
  auto* label = object->AddComponent<Text>();
  // The string stays the same through the test, so a rise in the count can come only from the
  // change of face.
  label->SetText("关闭");  // a name, the same in every language
  label->SetFontSize(20);
  renderer.Render(target);
  EXPECT_EQ(renderer.text().faceName(), "Noto Sans CJK JP");
  EXPECT_EQ(renderer.text().renderCount(), 1u);

  texts.SetCurrentLanguage(SystemLanguage::Chinese);
  renderer.Render(target);
  renderer.Render(target);
  EXPECT_EQ(renderer.text().faceName(), "Noto Sans CJK SC");
  EXPECT_EQ(renderer.text().renderCount(), 2u) << "drawn again once, in the new face";
  // The language differs but leads to the same face. What decides on a redraw is the face, so the
  // count stays at 2.
  texts.SetCurrentLanguage(SystemLanguage::ChineseSimplified);
  renderer.Render(target);
  EXPECT_EQ(renderer.text().renderCount(), 2u) << "the same face: the picture is kept";
}

TEST(TextRasterizerTest, EveryScriptOfTheGameHasGlyphsAndLeavesInk) {
  TextRasterizer text;
  if (text.fontPath().find("NotoSansCJK") == std::string::npos) GTEST_SKIP() << "Noto Sans CJK is not installed";
  for (const char* sample : {"Score", "Рекорд", "최고 점수", "ベスト", "最高分"}) {
    EXPECT_TRUE(text.Covers(sample)) << sample;
    auto picture = text.Render(sample, 32, 0, TextAnchor::MiddleCenter);
    // Stops before the picture is dereferenced if none was made.
    ASSERT_TRUE(picture) << sample;
    int ink = 0;
    // The bytes are RGBA, so starting at 3 in steps of 4 reads the alphas; more than half opaque
    // counts as ink.
    for (std::size_t i = 3; i < picture->pixels.size(); i += 4) ink += picture->pixels[i] > 128;
    EXPECT_GT(ink, 40) << sample;
  }
  EXPECT_FALSE(text.Covers("\xF0\x9F\x9C\x81"));  // an alchemical symbol the font lacks
  EXPECT_FALSE(text.Render("", 32, 0, TextAnchor::MiddleCenter));
}

}  // namespace
}  // namespace mt

namespace mt {
namespace {

TEST_F(CanvasDrawingTest, AWiderTargetShowsTheScreenCentredWithMoreWorldOnEitherSide) {
  // A 300 x 200 window around the 100 x 200 screen: the screen in the middle third.
  SoftwareRenderTarget wide{300, 200};
  Square("middle", {0, 0}, 2, kRed);
  // Its centre is 120 pixels left of the origin, outside the 100 pixel screen, so only the wider
  // target can show it: 150 - 120 = 30.
  Square("far left", {-12, 0}, 2, kGreen);
  GameObject* panel = Element("panel", {10, 10}, {20, 20});
  panel->AddComponent<Image>()->SetColor(Color::White());
  renderer.Render(wide);
  EXPECT_EQ(wide.PixelAt(150, 100), kRed) << "the world's origin at the screen's centre";
  EXPECT_EQ(wide.PixelAt(30, 100), kGreen) << "12 units left of it, 10 pixels a unit, beside the screen";
  EXPECT_EQ(wide.PixelAt(120, 20), Color::White()) << "the canvas moves with the screen";
  // Where the panel would be if the canvas were laid out from the target's corner and not from the
  // screen's, which begins at column 100.
  EXPECT_EQ(wide.PixelAt(20, 20), kBackground);
}

TEST_F(CanvasDrawingTest, ABestFitLabelShrinksIntoItsBoxAndWhatWasDrawnIsKnown) {
  if (renderer.text().fontPath().empty()) GTEST_SKIP() << "no font on this system";
  auto labelIn = [&](const char* name, Vec2 at, bool fit) {
    auto* label = Element(name, at, {60, 24})->AddComponent<Text>();
    label->SetText("Leaderboard : Offline");
    label->SetFontSize(20);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // The two labels differ only in this setting and their place, so a difference in fit comes
    // from shrinking.
    if (fit) label->SetBestFit(true, 4);
    return label;
  };
  const Text* plain = labelIn("plain", {20, 20}, false);
  const Text* fitted = labelIn("fitted", {20, 120}, true);
  renderer.Render(target);
  // drawnTexts describes the latest frame; a missing entry would let the loop below pass without
  // checking that label.
  ASSERT_EQ(renderer.drawnTexts().size(), 2u);
  for (const DrawnText& drawn : renderer.drawnTexts()) {
    SCOPED_TRACE(drawn.label->gameObject().name);
    EXPECT_EQ(drawn.box, (Rect{20, drawn.label == plain ? 20.0f : 120.0f, 60, 24}));
    // An empty ink rectangle could count as inside the box without any text being drawn.
    ASSERT_GT(drawn.ink.width, 0);
    const bool inside = drawn.ink.xMin() >= 20 && drawn.ink.xMax() <= 80 && drawn.ink.yMin() >= drawn.box.yMin() &&
                        drawn.ink.yMax() <= drawn.box.yMax();
    // Checked both ways: the plain label has to spill out, or the fitted one staying inside would
    // prove nothing.
    EXPECT_EQ(inside, drawn.label == fitted) << "wrapped over two lines of 20, the plain one spills out";
  }
  // Compared with the count so far and not with a fixed number, as fitting may take any number of
  // renders the first time.
  const std::size_t renders = renderer.text().renderCount();
  renderer.Render(target);
  EXPECT_EQ(renderer.text().renderCount(), renders) << "the fitted picture is kept too";
}

}  // namespace
}  // namespace mt
