/*
 * Checks that the three advert objects of a play session take up no height but keep a width, and
 * that there is exactly one ADManager.
 */
#include "shell/ADManager.h"

#include "../play/PlaySession.h"
#include "gui/RectTransform.h"

namespace mergetide::testing {
namespace {

class ADManagerTest : public PlaySession {};

TEST_F(ADManagerTest, TheAdvertAreaIsCollapsedToNoHeightKeepingItsWidth) {
  for (const char* name : {"ADParent", "ADBlankImg", "ADManager"}) {
    SCOPED_TRACE(name);
    mt::GameObject* object = mt::GameObject::Find(name);
    ASSERT_NE(object, nullptr);
    mt::RectTransform* rect = mt::RectTransform::Of(object);
    // Both the size that was set and the resulting rectangle are checked, since anchors can also
    // add height.
    EXPECT_EQ(rect->sizeDelta().y, 0.0f);
    EXPECT_EQ(rect->rect().height, 0.0f);
    EXPECT_GT(rect->rect().width, 0.0f) << "it keeps the screen's width";
  }
  EXPECT_EQ(mt::GameObject::FindObjectsOfType<ADManager>().size(), 1u);
}

}  // namespace
}  // namespace mergetide::testing
