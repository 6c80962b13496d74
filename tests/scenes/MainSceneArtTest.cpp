/*
 * Loads the play scene in a bare application and checks that its world sprites and leaderboard
 * badges have pixels and that walls and girl have the intended size. Renderers are first gathered
 * by object name from the whole scene tree, and the checks then look them up in that map.
 */
#include "scenes/MainScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "gui/Image.h"
#include "play/GameManager.h"
#include "render/SpriteRenderer.h"

namespace mergetide {
namespace {

// The sprite renderers of a scene by object name, active or not.
std::map<std::string, mt::SpriteRenderer*> Renderers(const mt::Scene& scene) {
  std::map<std::string, mt::SpriteRenderer*> found;
  // A std::function captured by reference lets the lambda call itself for the children.
  std::function<void(const mt::GameObject&)> visit = [&](const mt::GameObject& object) {
    // Objects sharing a name overwrite one another and the last one visited stays, so the names
    // checked below need to be unique in the scene.
    if (auto* renderer = object.GetComponent<mt::SpriteRenderer>()) found[object.name] = renderer;
    for (const auto& child : object.children()) visit(*child);
  };
  for (const auto& root : scene.roots()) visit(*root);
  return found;
}

TEST(MainSceneArt, EverySpriteOfTheWorldAndTheBadgesHasPaintedPixels) {
  mt::Application app;
  app.scenes().Register(MainScene::name, MainScene::Build);
  app.scenes().LoadScene(MainScene::name);
  app.RunFrames(5);
  mt::Scene* scene = app.scenes().activeScene();
  ASSERT_NE(scene, nullptr);

  auto renderers = Renderers(*scene);
  for (const char* name : {"Background", "WallLeft", "WallRight", "bottom", "line", "girl_sd", "girl_child"}) {
    SCOPED_TRACE(name);
    // The count comes first because operator[] would add a null renderer for a missing name, and
    // the next line would then dereference it.
    ASSERT_TRUE(renderers.count(name));
    ASSERT_NE(renderers[name]->sprite, nullptr);
    EXPECT_TRUE(renderers[name]->sprite->hasPixels());
  }
  EXPECT_TRUE(renderers["WallRight"]->flipX);
  EXPECT_FALSE(renderers["WallLeft"]->flipX);
  // The walls' glass stands exactly over their colliders: one unit wide, from the floor up.
  EXPECT_FLOAT_EQ(renderers["WallLeft"]->bounds().size().x, 1.0f);
  // The expected height follows floorTop: raising the floor by 1 shortens the wall by 1, with its
  // top staying at 8.
  EXPECT_FLOAT_EQ(renderers["WallLeft"]->bounds().size().y, 8.0f - MainScene::floorTop);
  EXPECT_FLOAT_EQ(renderers["girl_sd"]->bounds().size().y, 2.0f);

  auto managers = mt::GameObject::FindObjectsOfType<GameManager>();
  ASSERT_EQ(managers.size(), 1u);
  ASSERT_EQ(managers[0]->leaderBoardSprites.size(), 2u);
  for (const auto& badge : managers[0]->leaderBoardSprites) EXPECT_TRUE(badge->hasPixels());
}

}  // namespace
}  // namespace mergetide
