/*
 * Makes sure the play scene's feedback overlays never get in the way of the pointer. One test
 * walks the object trees and checks the raycast flag and layer of the graphics it finds; the other
 * raises a pop, presses on its centre, and follows the held piece until it is dropped.
 */
#include "scenes/MainFeedback.h"

#include <functional>

#include "../play/PlaySession.h"
#include "core/Layers.h"
#include "gui/EventSystem.h"
#include "gui/Graphic.h"
#include "gui/RectTransform.h"
#include "play/MergeFeedback.h"

namespace mergetide::testing {
namespace {

using MainFeedbackTest = PlaySession;

// Every object below `root`, active or not.
void Visit(mt::GameObject& root, const std::function<void(mt::GameObject&)>& call) {
  call(root);
  for (const auto& child : root.children()) Visit(*child, call);
}

TEST_F(MainFeedbackTest, NoOverlayIsAUiRaycastTarget) {
  int graphics = 0;
  for (const char* name : {"FeedbackCanvas", "NewBest"}) {
    mt::GameObject* root = mt::GameObject::Find(name);
    // NewBest can't be found by name while the end group above it is inactive, so the path is
    // walked from the canvas and the whole end group is visited instead.
    if (!root) root = mt::GameObject::Find("Canvas")->FindChild("SafeArea")->FindChild("EndGroup");
    ASSERT_NE(root, nullptr) << name;
    Visit(*root, [&](mt::GameObject& object) {
      // The end group also holds buttons that must take presses, so other names are passed over.
      // rfind with position 0 matches at the start only, which makes it a prefix test. Returning
      // skips this object, but Visit still goes on to its children.
      if (std::string(name) == "NewBest" && object.name.rfind("NewBest", 0) != 0 &&
          object.name.rfind("Spark", 0) != 0 && object.name != "PreviousBest") {
        return;
      }
      if (auto* graphic = object.GetComponent<mt::Graphic>()) {
        ++graphics;
        EXPECT_FALSE(graphic->raycastTarget) << object.name;
        EXPECT_NE(object.layer, mt::Layers::UI) << object.name;
      }
    });
  }
  // Without a minimum count, renamed objects would slip through the filter and the test would pass
  // having checked nothing.
  EXPECT_GT(graphics, 20) << "the pops, the chain, the ribbon and the sparks were looked at";
}

TEST_F(MainFeedbackTest, APopUnderThePointerDoesNotKeepThePieceFromBeingDropped) {
  StartAndWaitForFirstPiece();
  // A merge right below where the pointer will be: its pop rises under the pointer.
  Dongle* survivor = Place(3, {1, 2.0f, 0}, false);
  // Raising the event by hand shows the pop without needing two pieces to collide.
  manager->merged.Invoke(*survivor);
  Frames(10);
  MergeFeedback* feedback = mt::GameObject::FindObjectsOfType<MergeFeedback>().front();
  auto corners = feedback->pops.front().rect->GetWorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre of the pop.
  const mt::Vec2 over{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  for (const auto& hit : app->Get<mt::EventSystem>().RaycastAll(over)) {
    EXPECT_EQ(hit.gameObject->name.rfind("Pop", 0), std::string::npos) << hit.gameObject->name;
  }
  input->SetPointer(over, true);
  Frames(5);
  Dongle* held = manager->lastDongle;
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->isDrag);
  input->SetPointerHeld(false);
  Frames(2);
  // Letting go clears lastDongle, and two frames are too few for the next piece to have been
  // handed out.
  EXPECT_EQ(manager->lastDongle, nullptr) << "dropped over the pop";
}

}  // namespace
}  // namespace mergetide::testing
