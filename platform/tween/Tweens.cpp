/*
 * Makes tweens and sequences, hands their records to the current application's engine and returns
 * handles. The transform helpers go through OnObject, which links the tween to the game object,
 * and from there to Make, which checks the input and builds the record. Float, Vector2 and Vector3
 * call Make directly. The engine owns the record from then on.
 */
#include "tween/Tweens.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "gui/RectTransform.h"
#include "tween/SequenceRecord.h"
#include "tween/TweenEngine.h"
#include "tween/ValueTweenRecord.h"

namespace mt {
namespace {

template <class T>
ValueTween<T> Make(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
  if (!getter || !setter) {
    Log::Error("A tween needs both a getter and a setter; none was made");
    return ValueTween<T>();
  }
  // Written this way round to catch NaN too, as comparisons with NaN are false.
  if (!(duration >= 0)) {
    Log::Warning("A tween was given a negative or invalid duration; it ends at once");
    // The tween still waits for an engine pass: Goto finds it done on the first one past any
    // delay.
    duration = 0;
  }
  auto record = std::make_unique<ValueTweenRecord<T>>();
  record->getter = std::move(getter);
  record->setter = std::move(setter);
  record->end = to;
  record->length = duration;
  return ValueTween<T>(Application::Current().Get<TweenEngine>().Add(std::move(record)));
}

// Reads the transform through its object each time: a transform can be replaced.
template <class T>
ValueTween<T> OnObject(GameObject& object, std::function<T(GameObject&)> get, std::function<void(GameObject&, T)> set,
                       T to, float duration) {
  // The lambdas hold a bare pointer; with the link set below, Goto checks that the object still
  // lives before it applies a value.
  GameObject* owner = &object;
  ValueTween<T> tween = Make<T>([owner, get] { return get(*owner); }, [owner, set](T v) { set(*owner, v); }, to,
                                duration);
  tween.SetLink(object);
  return tween;
}

RectTransform* RectOf(GameObject& object) { return dynamic_cast<RectTransform*>(&object.transform()); }

}  // namespace

ValueTween<Vec3> Tweens::Scale(Transform& target, Vec3 to, float duration) {
  return OnObject<Vec3>(
      target.gameObject(), [](GameObject& o) { return o.transform().localScale; },
      [](GameObject& o, Vec3 v) { o.transform().localScale = v; }, to, duration);
}

ValueTween<Vec3> Tweens::LocalPosition(Transform& target, Vec3 to, float duration) {
  return OnObject<Vec3>(
      target.gameObject(), [](GameObject& o) { return o.transform().localPosition; },
      [](GameObject& o, Vec3 v) { o.transform().localPosition = v; }, to, duration);
}

// If the object's transform is no longer a RectTransform, the setter does nothing, yet the tween
// runs its time and completes.
ValueTween<Vec2> Tweens::Size(RectTransform& target, Vec2 to, float duration) {
  return OnObject<Vec2>(
      target.gameObject(), [](GameObject& o) { RectTransform* rt = RectOf(o); return rt ? rt->sizeDelta() : Vec2(); },
      [](GameObject& o, Vec2 v) { if (RectTransform* rt = RectOf(o)) rt->SetSizeDelta(v); }, to, duration);
}

ValueTween<Vec2> Tweens::AnchoredPosition(RectTransform& target, Vec2 to, float duration) {
  return OnObject<Vec2>(
      target.gameObject(),
      [](GameObject& o) { RectTransform* rt = RectOf(o); return rt ? rt->anchoredPosition() : Vec2(); },
      [](GameObject& o, Vec2 v) { if (RectTransform* rt = RectOf(o)) rt->SetAnchoredPosition(v); }, to, duration);
}

// No owner is linked here: what the two functions capture must outlive the tween, unless the
// caller binds it with SetLink.
ValueTween<float> Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                                float duration) {
  return Make<float>(std::move(getter), std::move(setter), to, duration);
}

ValueTween<Vec2> Tweens::Vector2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                                 float duration) {
  return Make<Vec2>(std::move(getter), std::move(setter), to, duration);
}

ValueTween<Vec3> Tweens::Vector3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                                 float duration) {
  return Make<Vec3>(std::move(getter), std::move(setter), to, duration);
}

Sequence Tweens::NewSequence() {
  auto record = std::make_unique<SequenceRecord>();
  // A record starts as OutQuad, which would bend the timeline: 1 s into a 2 s sequence would play
  // as 0.75 * 2 = 1.5 s.
  record->ease = Ease::Linear;
  // Registered while still empty, so add items before the engine's next pass: an empty sequence
  // without a delay completes there.
  return Sequence(Application::Current().Get<TweenEngine>().Add(std::move(record)));
}

int Tweens::Kill(const Tracked& owner, bool complete) {
  // Null when there is no application or engine, so a late call just returns 0.
  TweenEngine* engine = TweenEngine::Active();
  return engine ? engine->Kill(owner, complete) : 0;
}

}  // namespace mt
