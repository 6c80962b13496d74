#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Vec3.h"
#include "render/AnimatorState.h"

namespace mt {

/// A small animation state machine on an object. States are checked in the order they were
/// added; the first whose conditions all hold is the one to be in. The check runs at once on
/// every Set... call (so a piece's size is right the moment its "Level" is set) and again each
/// Update. Being in a state already does not enter it again. Disabling the component rewinds it
/// (no state), so the next activation enters afresh; parameter values are kept. A Set... call
/// made from a state's onEnter only stores its value; the next Update acts on it.
class Animator : public Component {
 public:
  /// Adds a state; its conditions declare the parameters they name. Returns the state's index.
  int AddState(AnimatorState state);
  /// Declares a parameter with a starting value (a second declaration keeps the first).
  void AddParameter(const std::string& name, AnimatorParameterType type, float initial = 0);
  /// True when the parameter is declared.
  bool HasParameter(std::string_view name) const;

  /// Sets an integer parameter and re-checks the states. Unknown names and other types warn.
  void SetInteger(const std::string& name, int value);
  /// An integer parameter (0 and a warning when unknown).
  int GetInteger(const std::string& name) const;
  /// Sets a float parameter and re-checks the states.
  void SetFloat(const std::string& name, float value);
  /// A float parameter (0 and a warning when unknown).
  float GetFloat(const std::string& name) const;
  /// Sets a bool parameter and re-checks the states.
  void SetBool(const std::string& name, bool value);
  /// A bool parameter (false and a warning when unknown).
  bool GetBool(const std::string& name) const;
  /// Sets a trigger; it stays set until a state entered through it uses it up.
  void SetTrigger(const std::string& name);
  /// Clears a trigger that has not been used.
  void ResetTrigger(const std::string& name);

  /// The state the machine is in, or null.
  const AnimatorState* currentState() const;
  /// The current state's name ("" when none).
  std::string currentStateName() const;
  /// True when the current state has that name.
  bool IsInState(std::string_view name) const;
  /// Seconds of game time since the current state was entered (while the machine holds
  /// still in a state without keys, counted from the game clock instead of frame by frame).
  float stateTime() const;

  void Update() override;
  void OnDisable() override;

 private:
  struct Parameter {
    AnimatorParameterType type = AnimatorParameterType::Int;
    float value = 0;
  };
  Parameter* Find(const std::string& name, AnimatorParameterType type, const char* action);
  const Parameter* Find(const std::string& name, AnimatorParameterType type, const char* action) const;
  bool Holds(const AnimatorCondition& condition) const;
  /// Enters the first state whose conditions hold, if it is not the current one; true if it did.
  bool Evaluate();
  void Enter(int index);
  void AnimateScale();
  /// Something changed: the states are checked again at the next Update.
  void Wake();

  std::vector<AnimatorState> states_;
  std::map<std::string, Parameter, std::less<>> parameters_;
  int current_ = -1;
  float stateTime_ = 0;
  Vec3 entryScale_ = Vec3::One();
  bool animating_ = false;
  bool entering_ = false;
  // A state, a value or the current state changed since the states were last checked.
  bool changed_ = true;
  // Holding still (no change, no keys): passed by in Update since asleepSince_ (game time).
  bool asleep_ = false;
  double asleepSince_ = 0;
};

}  // namespace mt
