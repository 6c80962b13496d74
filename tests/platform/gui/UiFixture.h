#pragma once

#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Layers.h"
#include "gui/Canvas.h"
#include "gui/CanvasScaler.h"
#include "gui/EventSystem.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"

namespace mt {

/// An app with a 1080x1920 screen and a canvas scaled 1:1 to it, so canvas units are pixels.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    script.SetScreenSize(1080, 1920);
    app.RunFrame();
  }

  /// A root canvas with a scaler for the 1080x1920 reference.
  GameObject* MakeCanvas(const char* name, int sortingOrder = 0) {
    GameObject* object = app.scenes().persistentScene().CreateObject(name);
    object->layer = Layers::UI;
    object->UseTransform<RectTransform>();
    object->AddComponent<CanvasScaler>();
    object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return object;
  }

  /// A child rectangle with an image (a raycast target) on the UI layer.
  GameObject* MakeElement(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 position, Vec2 size, bool withImage = true) {
    GameObject* object = parent->CreateChild(name);
    object->layer = Layers::UI;
    object->UseTransform<RectTransform>().SetLayout(anchorMin, anchorMax, pivot, position, size);
    if (withImage) object->AddComponent<Image>();
    return object;
  }

  static RectTransform& RectOf(GameObject* object) { return dynamic_cast<RectTransform&>(object->transform()); }

  Application app;
  ScriptedInput& script = app.Get<Input>().UseScriptedInput();
};

}  // namespace mt
