#include "core/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Application.h"
#include "core/Scene.h"

namespace mt {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
class Label : public Component {};

// GetComponent keeps its answers (a miss included) while the components stay the same.
TEST(GameObjectComponents, LookupsSeeComponentsAddedAndRemovedAfterThem) {
  Application app;
  GameObject* object = app.scenes().persistentScene().CreateObject("Thing");
  EXPECT_EQ(object->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(object->GetComponent<Round>(), nullptr);

  Square* square = object->AddComponent<Square>();
  EXPECT_EQ(object->GetComponent<Shape>(), square);  // a base type finds the derived one
  EXPECT_EQ(object->GetComponent<Round>(), nullptr);

  Round* round = object->AddComponent<Round>();
  EXPECT_EQ(object->GetComponent<Shape>(), square);  // still the first
  EXPECT_EQ(object->GetComponent<Round>(), round);
  EXPECT_EQ(round->GetComponent<Square>(), square);  // from a component of the same object

  GameObject::Destroy(square);
  EXPECT_EQ(object->GetComponent<Shape>(), square);  // destruction waits for the end of the frame
  app.RunFrame();
  EXPECT_EQ(object->GetComponent<Shape>(), round);
  EXPECT_EQ(object->GetComponent<Square>(), nullptr);

  Label* label = object->AddComponent<Label>();
  EXPECT_EQ(object->GetComponent<Label>(), label);
  EXPECT_EQ(object->GetComponent<Component>(), round);

  // Another object of the same types has its own answers.
  GameObject* other = app.scenes().persistentScene().CreateObject("Other");
  EXPECT_EQ(other->GetComponent<Shape>(), nullptr);
  Round* otherRound = other->AddComponent<Round>();
  EXPECT_EQ(other->GetComponent<Shape>(), otherRound);
  EXPECT_EQ(object->GetComponent<Shape>(), round);
}

// FindObjectsOfType passes by objects whose remembered first match is none: every change
// of the components must still show in the next search.
TEST(GameObjectComponents, FindObjectsOfTypeSeesComponentsAddedAndRemovedAfterASearch) {
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* first = scene.CreateObject("First");
  GameObject* second = scene.CreateObject("Second");
  GameObject* child = second->CreateChild("Child");
  auto found = [] { return GameObject::FindObjectsOfType<Shape>(); };
  EXPECT_TRUE(found().empty());  // every object now remembers it holds no Shape

  Round* round = child->AddComponent<Round>();
  Square* square = first->AddComponent<Square>();
  Round* secondRound = first->AddComponent<Round>();
  first->AddComponent<Label>();
  EXPECT_EQ(found(), (std::vector<Shape*>{square, secondRound, round}));  // hierarchy order, all of one object

  second->SetActive(false);
  EXPECT_EQ(found(), (std::vector<Shape*>{square, secondRound}));
  second->SetActive(true);
  GameObject::Destroy(square);
  app.RunFrame();
  EXPECT_EQ(found(), (std::vector<Shape*>{secondRound, round}));
  GameObject::Destroy(secondRound);
  GameObject::Destroy(child);
  app.RunFrame();
  EXPECT_TRUE(found().empty());
}

}  // namespace
}  // namespace mt
