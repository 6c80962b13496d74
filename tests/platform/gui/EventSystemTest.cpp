/*
 * Checks which elements lie under a screen point and which of them receives the pointer's events.
 * The fixture builds two overlapping canvases; the tests then either query a point directly or
 * script a pointer and run frames, so that the event system delivers presses and clicks. Listeners
 * only count or record, and the assertions read those counts afterwards. With the fixture's 1:1
 * scale the element sizes can be read as pixels.
 */
#include "gui/EventSystem.h"

#include <vector>

#include "UiFixture.h"
#include "gui/Button.h"
#include "gui/EventTrigger.h"

namespace mt {
namespace {

// A full-screen panel, a 200x100 button in the middle and, on a canvas above, a badge
// over the button's right half.
class EventSystemTest : public UiFixture {
 protected:
  // The button covers x 440 to 640 and y 910 to 1010. The badge has its pivot on its left edge at
  // the screen centre, so it covers x 540 to 640 at the same height.
  EventSystemTest() {
    canvas = MakeCanvas("Canvas");
    panel = MakeElement(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    button = MakeElement(panel, "StartBtn", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    hidden = MakeElement(panel, "Hidden", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    hidden->SetActive(false);
    // Drawn after the button and covering it, so it would be the first hit on this canvas if
    // raycastTarget were ignored.
    decoration = MakeElement(panel, "Glow", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    decoration->GetComponent<Image>()->raycastTarget = false;

    overlay = MakeCanvas("Overlay", 1);
    badge = MakeElement(overlay, "Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {}, {100, 100});
    // Unlike the other elements, so that a hit can be seen to carry the layer of its own object.
    badge->layer = Layers::Default;
  }

  // Press and release each get a frame, so the press is handled at its own position before the
  // pointer moves and lets go.
  void Tap(Vec2 down, Vec2 up) {
    script.SetPointer(down, true);
    app.RunFrame();
    script.SetPointer(up, false);
    app.RunFrame();
  }

  EventSystem& events() { return app.Get<EventSystem>(); }

  GameObject *canvas, *panel, *button, *hidden, *decoration, *overlay, *badge;
  int clicks = 0;
};

TEST_F(EventSystemTest, RaycastFindsTopmostFirstWithLayersAndSkipsHiddenAndNonTargets) {
  struct Case {
    Vec2 point;
    std::vector<GameObject*> expected;
  };
  const Case cases[] = {
      {{560, 960}, {badge, button, panel}},  // right half of the button, under the badge
      {{500, 960}, {button, panel}},         // left half
      {{100, 100}, {panel}},                 // outside the button
      {{-5, 100}, {}},                       // off screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    std::vector<RaycastResult> hits = events().RaycastAll(c.point);
    // Stops the test on a wrong count, because the loop indexes the expected list by hit.
    ASSERT_EQ(hits.size(), c.expected.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].gameObject, c.expected[i]) << "hit " << i;
      EXPECT_EQ(hits[i].layer, c.expected[i]->layer);
    }
  }
  EXPECT_EQ(events().RaycastAll({560, 960})[0].layer, Layers::Default);
  EXPECT_EQ(events().RaycastAll({560, 960})[1].layer, Layers::NameToLayer("UI"));
}

TEST_F(EventSystemTest, LaterSiblingsAreOnTopAndAHigherCanvasBeatsHierarchyOrder) {
  // Made last, so it is the topmost sibling: the hits at the left half are cover, button, panel.
  GameObject* cover = MakeElement(panel, "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  std::vector<RaycastResult> hits = events().RaycastAll({500, 960});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject, cover);
  EXPECT_EQ(hits[1].gameObject, button);

  // Below the other canvas the badge falls from first to last hit, and this must show without a
  // frame in between.
  overlay->GetComponent<Canvas>()->sortingOrder = -1;
  hits = events().RaycastAll({560, 960});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits.back().gameObject, badge);
}

TEST_F(EventSystemTest, AButtonClicksOnlyWhenPressedAndReleasedOverIt) {
  Tap({500, 960}, {510, 970});
  EXPECT_EQ(clicks, 1);
  Tap({500, 960}, {100, 100});  // released outside
  EXPECT_EQ(clicks, 1);
  Tap({100, 100}, {500, 960});  // pressed outside
  EXPECT_EQ(clicks, 1);
  // The badge has no click handler, but the button is not its ancestor, so the click does not fall
  // through to it.
  Tap({560, 960}, {560, 960});  // the badge on top takes it
  EXPECT_EQ(clicks, 1);

  button->GetComponent<Button>()->interactable = false;
  Tap({500, 960}, {500, 960});
  EXPECT_EQ(clicks, 1);
  // The count moving to 2 shows that the refused tap was not kept and delivered later.
  button->GetComponent<Button>()->interactable = true;
  Tap({500, 960}, {500, 960});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AnEventTriggerOnAParentTakesDownAndClickOfItsChildren) {
  std::vector<PointerEventType> seen;
  auto* trigger = badge->AddComponent<EventTrigger>();
  trigger->AddListener(PointerEventType::PointerDown, [&](const PointerEventData& data) {
    seen.push_back(PointerEventType::PointerDown);
    EXPECT_EQ(data.pressPosition, (Vec2{560, 960}));
  });
  trigger->AddListener(PointerEventType::PointerClick, [&](const PointerEventData&) {
    seen.push_back(PointerEventType::PointerClick);
  });
  // The icon fills the badge and has no trigger of its own, so it takes the hit and the events
  // must climb to the badge.
  GameObject* icon = MakeElement(badge, "Icon", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});

  // The release is 5 pixels away but still on the icon, so it counts as a click, while
  // pressPosition stays at the point of the press.
  Tap({560, 960}, {565, 960});
  EXPECT_EQ(seen, (std::vector<PointerEventType>{PointerEventType::PointerDown, PointerEventType::PointerClick}));
  EXPECT_EQ(events().RaycastAll({560, 960})[0].gameObject, icon);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, PointerOverUiFollowsThePointer) {
  script.SetPointer({100, 100}, false);
  app.RunFrame();
  EXPECT_TRUE(events().IsPointerOverGameObject());
  // No frame runs after the switch-off, so the answer must come from the hierarchy as it is now
  // and not from the last frame.
  panel->SetActive(false);
  overlay->SetActive(false);
  EXPECT_FALSE(events().IsPointerOverGameObject());
}

}  // namespace
}  // namespace mt
