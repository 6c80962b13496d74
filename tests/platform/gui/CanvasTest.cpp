/*
 * Checks how a canvas is scaled to the screen, how its draw lists track the object tree and how
 * layout changes reach the screen rectangles. The table-driven tests keep the same objects alive
 * through their whole loop, so a row also proves that nothing computed for an earlier row was kept
 * too long. In the draw-list and layout tables each step starts from what the steps before it
 * left, so they cannot be reordered or run alone. Sizes come in two units: canvas units for rects
 * and canvas sizes, screen pixels for world corners.
 */
#include "gui/Canvas.h"

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/Log.h"
#include "core/Scene.h"

namespace mt {
namespace {

// One screen and scaler setting with the result it must give; expectedSize is in canvas units, the
// screen size divided by the factor.
struct ScalerCase {
  int screenWidth, screenHeight;
  CanvasScaler::ScreenMatchMode mode;
  float match;
  float expectedFactor;
  Vec2 expectedSize;
};

class CanvasTest : public UiFixture {};

// On a 540x1200 screen the 1080x1920 reference gives a width ratio of 0.5 and a height ratio of
// 0.625. A match of 0.5 must give their geometric mean, sqrt(0.5 * 0.625) = 0.559017, where a
// plain average would give 0.5625.
TEST_F(CanvasTest, ScalerBlendsWidthAndHeightOnALogScale) {
  using Mode = CanvasScaler::ScreenMatchMode;
  // Both ratios of the 1440x2560 screen are 4/3, so the match value must make no difference there.
  // Expand takes the smaller ratio (0.5, the canvas grows to 1080x2400) and Shrink the larger
  // (0.625, it shrinks to 864x1920).
  const ScalerCase cases[] = {
      {540, 1200, Mode::MatchWidthOrHeight, 0, 0.5f, {1080, 2400}},
      {540, 1200, Mode::MatchWidthOrHeight, 1, 0.625f, {864, 1920}},
      {540, 1200, Mode::MatchWidthOrHeight, 0.5f, 0.5590170f, {965.9805f, 2146.6235f}},
      {1440, 2560, Mode::MatchWidthOrHeight, 0, 4.0f / 3, {1080, 1920}},
      {1440, 2560, Mode::MatchWidthOrHeight, 1, 4.0f / 3, {1080, 1920}},
      {1440, 2560, Mode::MatchWidthOrHeight, 0.5f, 4.0f / 3, {1080, 1920}},
      {540, 1200, Mode::Expand, 0, 0.5f, {1080, 2400}},
      {540, 1200, Mode::Shrink, 0, 0.625f, {864, 1920}},
  };
  GameObject* object = MakeCanvas("Canvas");
  auto* scaler = object->GetComponent<CanvasScaler>();
  auto* canvas = object->GetComponent<Canvas>();
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + " match " +
                 std::to_string(c.match));
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    script.SetScreenSize(c.screenWidth, c.screenHeight);
    // The canvas takes up the new screen size and settings during the frame, so the values are
    // read only after it.
    app.RunFrame();
    EXPECT_NEAR(canvas->scaleFactor(), c.expectedFactor, 1e-5f);
    EXPECT_NEAR(canvas->size().x, c.expectedSize.x, 1e-2f);
    EXPECT_NEAR(canvas->size().y, c.expectedSize.y, 1e-2f);
    // The canvas covers the screen exactly, in pixels.
    auto corners = canvas->rectTransform().GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right; together they pin the rectangle on
    // both axes.
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.screenWidth, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.screenHeight, 1e-2f);
  }
}

// The scaler gives its last answer again only for the very same settings and screen, and
// an unusable setting warns at every ask, not just the first.
TEST_F(CanvasTest, ScalerAnswersEveryChangeOfItsSettingsAndWarnsEachTime) {
  GameObject* object = MakeCanvas("Canvas");
  auto* scaler = object->GetComponent<CanvasScaler>();
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(540, 1200), 0.5f);
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(540, 1200), 0.5f);
  // Same screen as the ask before, but the reference now equals it, so an answer remembered by
  // screen size alone would still be 0.5.
  scaler->referenceResolution = {540, 1200};
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(540, 1200), 1.0f);
  // In this mode the factor is the scaleFactor field itself, whatever the screen.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2;
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(540, 1200), 2.0f);
  scaler->scaleFactor = 3;
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(540, 1200), 3.0f);
  // The scaleFactor of 3 no longer counts: 1080 / 540 = 2 and 2400 / 1200 = 2.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(1080, 2400), 2.0f);

  // A reference width of zero cannot be divided by, so the factor falls back to 1 with a warning.
  scaler->referenceResolution = {0, 1200};
  for (int ask = 0; ask < 2; ++ask) {
    // Emptying the log before each ask makes sure the warning found below belongs to this ask and
    // not to the one before.
    Log::Clear();
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(1080, 2400), 1.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "needs a positive reference resolution")) << "ask " << ask;
  }
  // The fallback must not stick: a usable reference gives 2 again.
  scaler->referenceResolution = {540, 1200};
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(1080, 2400), 2.0f);
}

TEST_F(CanvasTest, AStretchedPanelMapsCanvasUnitsToScreenPixels) {
  script.SetScreenSize(540, 1200);
  app.RunFrame();
  // Made after the screen changed and with no frame run afterwards, so the reads below also show
  // that a new canvas has its scale as soon as its children are measured.
  GameObject* canvas = MakeCanvas("Canvas");
  // A safe area that leaves out the top 100 pixels of the screen.
  GameObject* safe = MakeElement(canvas, "SafeArea", {0, 0}, {1, 1100.0f / 1200}, {0.5f, 0.5f}, {}, {});
  // The canvas is 1200 / 0.5 = 2400 units high, and 2400 * 1100 / 1200 = 2200.
  EXPECT_NEAR(RectOf(safe).rect().height, 2200, 1e-2f);  // canvas units at scale 0.5
  auto corners = RectOf(safe).GetWorldCorners();
  EXPECT_NEAR(corners[1].y, 1100, 1e-2f);
  EXPECT_NEAR(corners[2].x, 540, 1e-2f);
}


// Comparing names instead of pointers lets the step table below name objects that do not exist yet
// when it is built, and makes a failed comparison readable.
std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
  std::vector<std::string> names;
  for (const Graphic* graphic : graphics) names.push_back(graphic->gameObject().name);
  return names;
}

std::vector<std::string> Names(const std::vector<Canvas*>& canvases) {
  std::vector<std::string> names;
  for (const Canvas* canvas : canvases) names.push_back(canvas->gameObject().name);
  return names;
}

// The lists are kept from frame to frame; each change of the hierarchy must show in them at
// once, without waiting for a frame (destruction, being deferred, shows after the frame).
TEST_F(CanvasTest, TheDrawListsFollowEveryChangeOfTheHierarchy) {
  GameObject* a = MakeCanvas("A", 0);
  GameObject* b = MakeCanvas("B", 1);
  GameObject* a1 = MakeElement(a, "a1", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  GameObject* a2 = MakeElement(a, "a2", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  GameObject* b1 = MakeElement(b, "b1", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  // Filled in by the second step; the lambdas capture it by reference, so the destroying step sees
  // the later value.
  GameObject* a3 = nullptr;
  Canvas* canvasA = a->GetComponent<Canvas>();
  Canvas* canvasB = b->GetComponent<Canvas>();
  app.RunFrame();

  // One change and the three lists expected right after it: the root canvases, then the graphics
  // of canvasA and of canvasB, from bottom to top.
  struct Step {
    const char* change;
    std::function<void()> make;
    std::vector<std::string> roots, inA, inB;
  };
  const Step steps[] = {
      {"as made", [] {}, {"A", "B"}, {"a1", "a2"}, {"b1"}},
      {"an element added", [&] { a3 = MakeElement(a, "a3", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}); },
       {"A", "B"}, {"a1", "a2", "a3"}, {"b1"}},
      {"an element moved to the other canvas", [&] { a2->SetParent(b, false); }, {"A", "B"}, {"a1", "a3"},
       {"b1", "a2"}},
      {"an element switched off", [&] { a1->SetActive(false); }, {"A", "B"}, {"a3"}, {"b1", "a2"}},
      {"an element switched on again", [&] { a1->SetActive(true); }, {"A", "B"}, {"a1", "a3"}, {"b1", "a2"}},
      {"a graphic disabled", [&] { b1->GetComponent<Image>()->SetEnabled(false); }, {"A", "B"}, {"a1", "a3"},
       {"a2"}},
      {"an element destroyed",
       [&] {
         // Destruction is deferred, so this step runs a frame itself before the lists are
         // compared.
         GameObject::Destroy(a3);
         app.RunFrame();
       },
       {"A", "B"}, {"a1"}, {"a2"}},
      {"a canvas raised above the other", [&] { canvasA->sortingOrder = 2; }, {"B", "A"}, {"a1"}, {"a2"}},
      {"a canvas switched off", [&] { b->SetActive(false); }, {"A"}, {"a1"}, {}},
      {"a canvas put inside the other", [&] {
         // Once inside A, B is no root any more, and its a2 shows in A's list after a1 while B
         // still lists it too. b1 stays out because its image was disabled earlier.
         b->SetActive(true);
         b->SetParent(a, false);
       },
       {"A"}, {"a1", "a2"}, {"a2"}},
      {"a canvas added at the same order as the other", [&] { MakeCanvas("C", 2); }, {"A", "C"}, {"a1", "a2"},
       {"a2"}},
      {"one made in the play scene, which comes before the kept objects",
       [&] {
         // D gets the same sorting order as A and C, so only the place of its scene can put it
         // first. The lambda runs when the scene is loaded, not here.
         app.scenes().Register("Play", [&](Scene& scene) {
           GameObject* d = scene.CreateObject("D");
           d->UseTransform<RectTransform>();
           d->AddComponent<Canvas>()->sortingOrder = 2;
         });
         app.scenes().LoadScene("Play");
         app.RunFrame();
       },
       {"D", "A", "C"}, {"a1", "a2"}, {"a2"}},
      {"a canvas component disabled", [&] { canvasA->SetEnabled(false); }, {"D", "C"}, {"a1", "a2"}, {"a2"}},
      {"the inner canvas out again, on its own", [&] { b->SetParent(nullptr, false); }, {"B", "D", "C"},
       {"a1"}, {"a2"}},
      {"a canvas destroyed",
       [&] {
         // B's canvas is gone after the frame, so canvasB is pointed at canvasA to keep the loop
         // from reading a destroyed component. That is why the third list of this step repeats
         // A's.
         GameObject::Destroy(b);
         canvasB = canvasA;
         app.RunFrame();
       },
       {"D", "C"}, {"a1"}, {"a1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    // These reads come before any further frame, so a list refreshed only by the frame would fail
    // here.
    EXPECT_EQ(Names(Canvas::RootCanvasesInDrawOrder()), step.roots);
    EXPECT_EQ(Names(canvasA->GraphicsInDrawOrder()), step.inA);
    EXPECT_EQ(Names(canvasB->GraphicsInDrawOrder()), step.inB);
    app.RunFrame();  // and the same after a frame
    EXPECT_EQ(Names(Canvas::RootCanvasesInDrawOrder()), step.roots);
    EXPECT_EQ(Names(canvasA->GraphicsInDrawOrder()), step.inA);
  }
}

// Canvases are laid out again only when something changed: every kind of change must
// still reach the rectangles by the next frame.
TEST_F(CanvasTest, LayoutFollowsTheScreenTheScaleTheHierarchyAndTheRoot) {
  GameObject* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  GameObject* panel = MakeElement(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  GameObject* half = MakeElement(canvas, "Half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {});
  // Anchors and pivot at the parent's top right corner make the box's top right the parent's own,
  // and its 100 units of width reveal the scale in use.
  GameObject* box = MakeElement(panel, "Box", {1, 1}, {1, 1}, {1, 1}, {}, {100, 100});
  GameObject* fresh = nullptr;
  GameObject* other = MakeCanvas("Other");  // its scaler keeps matching the width
  app.RunFrame();

  // The element is found through a function because fresh is still null when the table is built.
  struct Step {
    const char* change;
    std::function<void()> make;
    std::function<GameObject*()> element;
    Vec2 topRight;  // screen pixels
    float width;    // screen pixels
  };
  // Matching the width gives scale 0.5 on the 540x1200 screen and matching the height gives 0.625,
  // so the box is 100 * 0.5 = 50 or 100 * 0.625 = 62.5 pixels wide. Changing the root's own size
  // must leave the box alone, as the screen decides the size of a root canvas.
  const Step steps[] = {
      {"as made", [] {}, [&] { return box; }, {1080, 1920}, 100},
      {"the screen changes size", [&] { script.SetScreenSize(540, 1200); }, [&] { return box; }, {540, 1200}, 50},
      {"the scaler matches the height", [&] { scaler->matchWidthOrHeight = 1; }, [&] { return box; },
       {540, 1200}, 62.5f},
      {"the element moves to a narrower parent", [&] { box->SetParent(half, false); }, [&] { return box; },
       {270, 1200}, 62.5f},
      {"an element made without a layout call",
       [&] {
         // No SetLayout here: the default rectangle is 100 units square at the parent's centre, so
         // half of it is 50 * 0.625 = 31.25 pixels.
         fresh = panel->CreateChild("Fresh");
         fresh->UseTransform<RectTransform>();
       },
       [&] { return fresh; }, {270 + 31.25f, 600 + 31.25f}, 62.5f},
      {"the root's own layout changed", [&] { RectOf(canvas).SetSizeDelta({10, 10}); }, [&] { return box; },
       {270, 1200}, 62.5f},
      {"a parent's size changed", [&] { RectOf(half).SetAnchorMax({0.25f, 1}); }, [&] { return box; },
       {135, 1200}, 62.5f},
      {"the element moves to another canvas, of another scale", [&] { box->SetParent(other, false); },
       [&] { return box; }, {540, 1200}, 50},
      {"and back, into a parent switched off meanwhile",
       [&] {
         // The box arrives while its new parent is inactive, so switching the parent on must bring
         // it from scale 0.5 to 0.625.
         half->SetActive(false);
         box->SetParent(half, false);
         half->SetActive(true);
       },
       [&] { return box; }, {135, 1200}, 62.5f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    app.RunFrame();
    auto corners = RectOf(step.element()).GetWorldCorners();
    EXPECT_NEAR(corners[2].x, step.topRight.x, 1e-2f);
    EXPECT_NEAR(corners[2].y, step.topRight.y, 1e-2f);
    EXPECT_NEAR(corners[2].x - corners[0].x, step.width, 1e-2f);
  }
}

}  // namespace
}  // namespace mt
