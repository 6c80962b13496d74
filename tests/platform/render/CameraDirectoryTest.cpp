/*
 * Walks one application through a chain of camera changes and checks after each which object
 * `Camera::main()` answers with. A usable camera tagged "MainCamera" wins; without one, the first
 * usable camera in hierarchy order is taken, and null is the answer when there is none. The steps
 * build on each other, so reordering or removing one changes what the later ones start from.
 */
#include "render/CameraDirectory.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "render/Camera.h"

namespace mt {
namespace {

// Camera::main() keeps its cameras from frame to frame: it must follow every change at once.
TEST(CameraDirectory, MainFollowsCamerasMadeSwitchedRetaggedAndDestroyed) {
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  auto make = [&](const char* name) {
    GameObject* object = scene.CreateObject(name);
    object->AddComponent<Camera>();
    return object;
  };
  struct Step {
    const char* change;
    std::function<void()> make;
    // A function rather than a pointer, because `first`, `second` and "Play" come into being only
    // when the steps run.
    std::function<GameObject*()> expected;
  };
  const Step steps[] = {
      {"no camera", [] {}, [] { return nullptr; }},
      {"an untagged camera", [&] { first = make("First"); }, [&] { return first; }},
      {"a tagged one after it",
       [&] {
         second = make("Second");
         second->tag = "MainCamera";
       },
       [&] { return second; }},
      {"the tag moved to the first (no change of the hierarchy)",
       [&] {
         // Only the tags change here, so an answer kept until the hierarchy changes would still be
         // `second`.
         second->tag = "Untagged";
         first->tag = "MainCamera";
       },
       [&] { return first; }},
      {"the tagged one switched off", [&] { first->SetActive(false); }, [&] { return second; }},
      {"the other's camera disabled", [&] { second->GetComponent<Camera>()->SetEnabled(false); },
       [] { return nullptr; }},
      {"and enabled", [&] { second->GetComponent<Camera>()->SetEnabled(true); }, [&] { return second; }},
      {"the tagged one back", [&] { first->SetActive(true); }, [&] { return first; }},
      {"it destroyed",
       [&] {
         // Destruction takes effect at the end of the frame, so a frame runs before the answer is
         // checked.
         GameObject::Destroy(first);
         app.RunFrame();
       },
       [&] { return second; }},
      {"an untagged one in the play scene, which comes before the kept objects",
       [&] {
         app.scenes().Register("Play", [&](Scene& play) { play.CreateObject("Play")->AddComponent<Camera>(); });
         app.scenes().LoadScene("Play");
         app.RunFrame();
         second->tag = "Untagged";
       },
       [&] { return GameObject::Find("Play"); }},
      {"the kept one moved into the play scene, after the place the other is moved to",
       [&] {
         // "Holder" is created before "Last", so the camera under it still comes first although
         // both were moved.
         GameObject* holder = app.scenes().activeScene()->CreateObject("Holder");
         GameObject* last = app.scenes().activeScene()->CreateObject("Last");
         second->SetParent(last);
         GameObject::Find("Play")->SetParent(holder);
       },
       [&] { return GameObject::Find("Play"); }},
      {"the play scene's camera under a parent switched off", [&] { GameObject::Find("Holder")->SetActive(false); },
       [&] { return second; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    GameObject* expected = step.expected();
    // Asked before any frame runs, then again after one, so neither a late refresh nor a frame
    // update can spoil the answer unnoticed.
    Camera* main = Camera::main();
    EXPECT_EQ(main ? &main->gameObject() : nullptr, expected);
    app.RunFrame();
    main = Camera::main();
    EXPECT_EQ(main ? &main->gameObject() : nullptr, expected);
  }
}

}  // namespace
}  // namespace mt
