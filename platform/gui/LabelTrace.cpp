#include "gui/LabelTrace.h"

#include "core/GameObject.h"
#include "core/Trace.h"
#include "gui/Text.h"

namespace mt {
namespace {

void Collect(const GameObject& object, std::string& texts) {
  if (!object.activeInHierarchy()) return;
  if (const auto* label = object.GetComponent<Text>(); label && !label->text().empty()) {
    if (!texts.empty()) texts += " | ";
    texts += label->text();
  }
  for (const auto& child : object.children()) Collect(*child, texts);
}

}  // namespace

std::string LabelTrace::ShownTexts(const GameObject& panel) {
  std::string texts;
  Collect(panel, texts);
  return texts;
}

void LabelTrace::Emit(const GameObject& panel) {
  Trace::Event("labels_shown").Field("panel", panel.name).Field("texts", ShownTexts(panel));
}

}  // namespace mt
