/*
 * Checks the arithmetic of anchored rectangles without a canvas or a screen: anchors, pivot,
 * position and size go in, and local rects, local positions and world corners come out. The
 * fixture's root panel has its lower-left corner on the world origin, so world corners of its
 * children can be read as distances from that corner. No frame is run, so each change must show in
 * the very next read, also in children of the changed rectangle.
 */
#include "gui/RectTransform.h"

#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/GameObject.h"

namespace mt {
namespace {

void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.width, expected.width, 1e-4f);
  EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// Compares x and y only, with a wider tolerance than ExpectRect because world corners add up more
// roundings.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A 400x300 root panel centred at (200, 150): its lower-left corner is the world origin.
class RectTransformTest : public ::testing::Test {
 protected:
  RectTransformTest() {
    root.localPosition = {200, 150, 0};
    root.SetSizeDelta({400, 300});
  }

  // Adds a child of the root and lays it out against the root's rectangle. The object belongs to
  // the hierarchy; the caller only gets a reference.
  RectTransform& Child(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    RectTransform& rt = rootObject->CreateChild("Child")->UseTransform<RectTransform>();
    rt.SetLayout(anchorMin, anchorMax, pivot, position, size);
    return rt;
  }

  // These three must stay in this order, since each initialiser uses the member before it.
  Application app;
  GameObject* rootObject = app.scenes().persistentScene().CreateObject("Panel");
  RectTransform& root = rootObject->UseTransform<RectTransform>();
};

TEST_F(RectTransformTest, AnchorsPivotsAndSizesLayOutKnownRectangles) {
  // The rect is measured from the element's own pivot, the local position from the parent's pivot
  // to the element's, and the world minimum is the lower-left corner.
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expectedRect;
    Vec2 expectedLocalPosition;
    Vec2 expectedWorldMin;
  };
  // Top-right corner, traced: the anchor lies at (200, 150) from the root's centre, the position
  // of (-5, -5) puts the pivot at (195, 145), and the world minimum is 200 + 195 - 60 = 335 by 150
  // + 145 - 40 = 255. With stretched anchors the size is added to the parent's, so -20 by -10
  // gives 380x290.
  const Case cases[] = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
       {-50, -25, 100, 50}, {10, 20}, {160, 145}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10},
       {-190, -145, 380, 290}, {0, 0}, {10, 5}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 40},
       {-60, -40, 60, 40}, {195, 145}, {335, 255}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80},
       {-200, -80, 400, 80}, {0, 150}, {0, 220}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {30, 30},
       {0, 0, 30, 30}, {-190, -140}, {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform& rt = Child(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    ExpectRect(rt.rect(), c.expectedRect);
    EXPECT_NEAR(rt.localPosition.x, c.expectedLocalPosition.x, 1e-4f);
    EXPECT_NEAR(rt.localPosition.y, c.expectedLocalPosition.y, 1e-4f);
    auto corners = rt.GetWorldCorners();
    ExpectNear(corners[0], Vec3(c.expectedWorldMin));
    // Adding the plain rect size works because nothing is scaled here.
    ExpectNear(corners[2], Vec3(c.expectedWorldMin + c.expectedRect.size()));
  }
}

TEST_F(RectTransformTest, WorldCornersGoBottomLeftTopLeftTopRightBottomRightAndFollowScale) {
  RectTransform& rt = Child({1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 40});
  root.localScale = {2, 2, 1};
  auto corners = rt.GetWorldCorners();
  // The pivot sits at (195, 145) from the root's centre, doubled: (590, 440) in the world.
  ExpectNear(corners[0], {470, 360, 0});
  ExpectNear(corners[1], {470, 440, 0});
  ExpectNear(corners[2], {590, 440, 0});
  ExpectNear(corners[3], {590, 360, 0});
  // The doubled rectangle spans x 470 to 590 and y 360 to 440, so the second point misses it by 10
  // on the left.
  EXPECT_TRUE(rt.ContainsWorldPoint({500, 400}));
  EXPECT_FALSE(rt.ContainsWorldPoint({460, 400}));
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform& rt = Child({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  EXPECT_EQ(rt.offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rt.offsetMax(), (Vec2{-30, -40}));
  // The size delta is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 = -60. The
  // position is the lower offset plus pivot times that: 10 - 20 = -10 and 20 - 30 = -10.
  EXPECT_EQ(rt.sizeDelta(), (Vec2{-40, -60}));
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{-10, -10}));
  auto corners = rt.GetWorldCorners();
  ExpectNear(corners[0], {10, 20, 0});
  ExpectNear(corners[2], {370, 260, 0});

  // Stretching the x offsets to 0 keeps y as it was.
  rt.SetOffsetMin({0, rt.offsetMin().y});
  rt.SetOffsetMax({0, rt.offsetMax().y});
  // Full width again, while the height stays 300 - 20 - 40 = 240.
  ExpectRect(rt.rect(), {-200, -120, 400, 240});
}

TEST_F(RectTransformTest, ChildrenFollowAParentThatChangesSize) {
  // A strip along the root's top edge with its pivot on that edge, so it grows downwards.
  RectTransform& bar = Child({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  RectTransform& inner = bar.gameObject().CreateChild("Inner")->UseTransform<RectTransform>();
  inner.SetLayout({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10});
  EXPECT_NEAR(inner.localPosition.y, -100, 1e-4f);

  // The bar's top stays at 300 in the world, so its bottom edge moves to 300 - 250 = 50.
  bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 250);
  EXPECT_NEAR(bar.rect().height, 250, 1e-4f);
  EXPECT_NEAR(inner.localPosition.y, -250, 1e-4f);  // stays on the bar's bottom edge
  EXPECT_NEAR(inner.GetWorldCorners()[0].y, 50, 1e-3f);

  // The bar stays anchored across the full 400, so its size delta has to become -300; the inner
  // strip, stretched over the bar, narrows with it.
  bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(bar.rect().width, 100, 1e-4f);
  EXPECT_NEAR(inner.rect().width, 100, 1e-4f);
}

}  // namespace
}  // namespace mt
