/*
 * Pairs each scene's name with its build function, so that --scene and LoadScene can pick one by
 * name.
 */
#include "app/GameScenes.h"

#include "core/Application.h"
#include "scenes/LeaderboardDebugScene.h"
#include "scenes/MainScene.h"
#include "scenes/TitleScene.h"

namespace mergetide {

// Each session makes a fresh Application, so this runs again for each, before RunSession checks
// firstScene with IsRegistered.
void GameScenes::Register() {
  mt::SceneManager& scenes = mt::Application::Current().scenes();
  scenes.Register(TitleScene::name, TitleScene::Build);
  scenes.Register(MainScene::name, MainScene::Build);
  scenes.Register(LeaderboardDebugScene::name, LeaderboardDebugScene::Build);
}

}  // namespace mergetide
