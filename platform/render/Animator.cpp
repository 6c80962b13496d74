/*
 * Runs a state machine in which order is priority: parameters are kept as floats by name, states
 * test them through conditions, and the first state that matches is entered, setting the object's
 * scale and running its callback. The Set calls store a value, mark the machine changed through
 * Wake and call Evaluate at once; Update repeats the check only while that mark is set, then
 * advances the state's time and its scale keys. With no change pending and no keys running the
 * component rests, and Wake has to run before the state or its time is reset.
 */
#include "render/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Transform.h"

namespace mt {
namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

int Animator::AddState(AnimatorState state) {
  // Must precede the move below, which empties `state`. A name declared earlier keeps its first
  // type, so a condition asking for another type never holds.
  for (const auto& condition : state.conditions) AddParameter(condition.parameter, condition.type);
  // Stable, so keys sharing a time keep their given order and AnimateScale jumps from the first of
  // them to the last.
  std::stable_sort(state.scaleKeys.begin(), state.scaleKeys.end(),
                   [](const AnimatorScaleKey& a, const AnimatorScaleKey& b) { return a.time < b.time; });
  // States are only appended, so an index stays valid, but growth of the vector can invalidate a
  // pointer got from currentState().
  states_.push_back(std::move(state));
  Wake();
  return static_cast<int>(states_.size()) - 1;
}

void Animator::AddParameter(const std::string& name, AnimatorParameterType type, float initial) {
  if (parameters_.try_emplace(name, Parameter{type, initial}).second) Wake();
}

bool Animator::HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

Animator::Parameter* Animator::Find(const std::string& name, AnimatorParameterType type, const char* action) {
  return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(name, type, action));
}

const Animator::Parameter* Animator::Find(const std::string& name, AnimatorParameterType type,
                                          const char* action) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Log::Warning("Animator on '" + gameObject().name + "': " + action + " of unknown parameter '" + name + "'");
    return nullptr;
  }
  if (it->second.type != type) {
    Log::Warning("Animator on '" + gameObject().name + "': parameter '" + name + "' is " +
                 TypeName(it->second.type) + ", not " + TypeName(type));
    return nullptr;
  }
  return &it->second;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Int, "SetInteger")) {
    p->value = static_cast<float>(value);
    // Wake goes first because Evaluate returns early while disabled or inside onEnter; the mark
    // then stays set for a later Update.
    Wake();
    Evaluate();
  }
}

int Animator::GetInteger(const std::string& name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Int, "GetInteger");
  return p ? static_cast<int>(p->value) : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Float, "SetFloat")) {
    p->value = value;
    Wake();
    Evaluate();
  }
}

float Animator::GetFloat(const std::string& name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Float, "GetFloat");
  return p ? p->value : 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Bool, "SetBool")) {
    p->value = value ? 1.0f : 0.0f;
    Wake();
    Evaluate();
  }
}

bool Animator::GetBool(const std::string& name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Bool, "GetBool");
  return p && p->value != 0;
}

void Animator::SetTrigger(const std::string& name) {
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) {
    p->value = 1;
    Wake();
    Evaluate();
  }
}

void Animator::ResetTrigger(const std::string& name) {
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) {
    p->value = 0;
    // Unlike the Set calls this does not evaluate, so the effect on the state waits for the next
    // check.
    Wake();
  }
}

const AnimatorState* Animator::currentState() const { return current_ < 0 ? nullptr : &states_[current_]; }

std::string Animator::currentStateName() const { return current_ < 0 ? std::string() : states_[current_].name; }

bool Animator::IsInState(std::string_view name) const { return current_ >= 0 && states_[current_].name == name; }

bool Animator::Holds(const AnimatorCondition& condition) const {
  auto it = parameters_.find(condition.parameter);
  // A missing or differently typed parameter fails the condition without the warning that Find
  // gives.
  if (it == parameters_.end() || it->second.type != condition.type) return false;
  const float value = it->second.value;
  const bool integer = condition.type == AnimatorParameterType::Int;
  // Integer parameters hold whole numbers, so a threshold of 2.6 is compared as 3; left unrounded,
  // Equals could not match it.
  const float threshold = integer ? std::round(condition.threshold) : condition.threshold;
  switch (condition.mode) {
    case AnimatorConditionMode::Equals: return value == threshold;
    case AnimatorConditionMode::NotEqual: return value != threshold;
    case AnimatorConditionMode::Greater: return value > threshold;
    case AnimatorConditionMode::Less: return value < threshold;
    case AnimatorConditionMode::IsTrue: return value != 0;
    case AnimatorConditionMode::IsFalse: return value == 0;
  }
  return false;
}

bool Animator::Evaluate() {
  // A switched-off animator, or one inside a state's enter callback, only stores values.
  if (!enabled() || entering_) return false;
  changed_ = false;  // what follows depends only on the states, the values and the current state
  for (int i = 0; i < static_cast<int>(states_.size()); ++i) {
    const auto& conditions = states_[i].conditions;
    // A state without conditions passes here, so it serves as a fallback and hides every state
    // added after it.
    if (!std::all_of(conditions.begin(), conditions.end(), [this](const auto& c) { return Holds(c); })) continue;
    // The current state still comes first: it is not restarted, and a trigger that is set stays
    // set.
    if (i == current_) return false;
    Enter(i);
    return true;
  }
  return false;
}

void Animator::Enter(int index) {
  // Marks the machine changed again after Evaluate cleared the mark, so the next Update re-checks
  // with the used triggers at 0. It also has to come before the time reset, since Wake may write
  // stateTime_.
  Wake();
  current_ = index;
  stateTime_ = 0;
  AnimatorState& state = states_[index];
  for (const auto& condition : state.conditions) {
    // Only the triggers this state tests are used up; others stay set.
    if (condition.type == AnimatorParameterType::Trigger) parameters_[condition.parameter].value = 0;
  }
  // The state's static values apply now; its keys animate from the next frame.
  Transform& place = transform();
  if (state.scale) place.localScale = *state.scale;
  // Read after the assignment above: the keys multiply the state's own scale if it has one,
  // otherwise the scale the object had on entry.
  entryScale_ = place.localScale;
  animating_ = !state.scaleKeys.empty();
  if (state.onEnter) {
    // Keeps a Set call inside the callback from entering another state before this entry is
    // finished.
    entering_ = true;
    state.onEnter(gameObject());
    entering_ = false;
  }
}

void Animator::Update() {
  // Nothing changed since the last look: it would find what it found then.
  if (changed_ && Evaluate()) return;
  if (current_ >= 0) {
    stateTime_ += Time::deltaTime();
    if (animating_) AnimateScale();
  }
  // Holding still in its state: no Update until something changes.
  if (!changed_ && !animating_) {
    asleep_ = true;
    asleepSince_ = Time::time();
    SetResting(kIdleUpdate, true);
  }
}

float Animator::stateTime() const {
  // Time at rest is added on reading: with 2 s stored, rest begun at 10 and a clock at 13, the
  // result is 5.
  return asleep_ && current_ >= 0 ? stateTime_ + static_cast<float>(Time::time() - asleepSince_) : stateTime_;
}

void Animator::Wake() {
  changed_ = true;
  if (!asleep_) return;
  // Has to run while asleep_ is still true, or stateTime() would leave out the time spent at rest.
  stateTime_ = stateTime();
  asleep_ = false;
  SetResting(kIdleUpdate, false);
}

void Animator::AnimateScale() {
  const auto& keys = states_[current_].scaleKeys;
  float factor = keys.back().factor;
  // The last key's factor is still applied once below, so the scale ends exactly on it even when a
  // frame oversteps its time.
  if (stateTime_ >= keys.back().time) {
    animating_ = false;
  } else if (stateTime_ <= keys.front().time) {
    factor = keys.front().factor;
  } else {
    // The time lies strictly between the first and last key here, so `next` is neither begin nor
    // end and `previous` is valid. With keys 0.8 at 0 s and 1.2 at 0.2 s, a time of 0.05 s gives t
    // = 0.25 and a factor of 0.9.
    auto next = std::upper_bound(keys.begin(), keys.end(), stateTime_,
                                 [](float t, const AnimatorScaleKey& key) { return t < key.time; });
    auto previous = next - 1;
    const float span = next->time - previous->time;
    const float t = span > 0 ? (stateTime_ - previous->time) / span : 1.0f;
    factor = previous->factor + (next->factor - previous->factor) * t;
  }
  transform().localScale = entryScale_ * factor;
}

void Animator::OnDisable() {
  // Ends the rest first; called after the reset, it would add the rested time back onto
  // stateTime_.
  Wake();
  current_ = -1;
  stateTime_ = 0;
  animating_ = false;
}

}  // namespace mt
