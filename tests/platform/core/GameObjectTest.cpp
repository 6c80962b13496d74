#include "core/GameObject.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mt
