#pragma once

#include <string>

namespace mt {

/// The kinds of parameter an Animator holds.
enum class AnimatorParameterType { Int, Float, Bool, Trigger };

/// How a condition compares its parameter.
enum class AnimatorConditionMode { Equals, NotEqual, Greater, Less, IsTrue, IsFalse };

/// One test on an animator parameter, e.g. "Level" == 3. Made with the named helpers.
struct AnimatorCondition {
  std::string parameter;
  AnimatorParameterType type = AnimatorParameterType::Int;
  AnimatorConditionMode mode = AnimatorConditionMode::Equals;
  float threshold = 0;

  /// Integer parameter equal to `value`.
  static AnimatorCondition IntEquals(std::string name, int value);
  /// Integer parameter above `value`.
  static AnimatorCondition IntGreater(std::string name, int value);
  /// Integer parameter below `value`.
  static AnimatorCondition IntLess(std::string name, int value);
  /// Float parameter above `value`.
  static AnimatorCondition FloatGreater(std::string name, float value);
  /// Float parameter below `value`.
  static AnimatorCondition FloatLess(std::string name, float value);
  /// Bool parameter equal to `value`.
  static AnimatorCondition BoolIs(std::string name, bool value);
  /// Trigger parameter set (it is used up when it makes a state enter).
  static AnimatorCondition Triggered(std::string name);
};

}  // namespace mt
