/*
 * Builds conditions through one helper, so each named maker fixes a matching pair of parameter
 * type and comparison that Animator then tests.
 */
#include "render/AnimatorCondition.h"

#include <utility>

namespace mt {

namespace {
AnimatorCondition Make(std::string name, AnimatorParameterType type, AnimatorConditionMode mode, float threshold) {
  return AnimatorCondition{std::move(name), type, mode, threshold};
}
}  // namespace

AnimatorCondition AnimatorCondition::IntEquals(std::string name, int value) {
  // The value travels as a float, which holds every whole number up to 16,777,216 exactly.
  return Make(std::move(name), AnimatorParameterType::Int, AnimatorConditionMode::Equals, static_cast<float>(value));
}
AnimatorCondition AnimatorCondition::IntGreater(std::string name, int value) {
  return Make(std::move(name), AnimatorParameterType::Int, AnimatorConditionMode::Greater, static_cast<float>(value));
}
AnimatorCondition AnimatorCondition::IntLess(std::string name, int value) {
  return Make(std::move(name), AnimatorParameterType::Int, AnimatorConditionMode::Less, static_cast<float>(value));
}
AnimatorCondition AnimatorCondition::FloatGreater(std::string name, float value) {
  // Strict, like FloatLess: a pair of states split at 5 leaves exactly 5 to neither.
  return Make(std::move(name), AnimatorParameterType::Float, AnimatorConditionMode::Greater, value);
}
AnimatorCondition AnimatorCondition::FloatLess(std::string name, float value) {
  return Make(std::move(name), AnimatorParameterType::Float, AnimatorConditionMode::Less, value);
}
AnimatorCondition AnimatorCondition::BoolIs(std::string name, bool value) {
  // The wanted value is carried by the mode; the threshold of 0 is not read for IsTrue or IsFalse.
  return Make(std::move(name), AnimatorParameterType::Bool,
              value ? AnimatorConditionMode::IsTrue : AnimatorConditionMode::IsFalse, 0);
}
AnimatorCondition AnimatorCondition::Triggered(std::string name) {
  // Tested like a bool; the Trigger type is what makes Animator reset it on entry.
  return Make(std::move(name), AnimatorParameterType::Trigger, AnimatorConditionMode::IsTrue, 0);
}

}  // namespace mt
