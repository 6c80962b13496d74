#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Vec3.h"

namespace mt {
class Animator;
class CircleCollider2D;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class Water2D;
}  // namespace mt

namespace mergetide {

class GameManager;

/// One round piece: held under the pointer, dropped, merged with a touching piece of
/// the same level, and timed while it lingers in the end-line area. Pooled by
/// GameManager: in play while active, free while inactive.
class Dongle : public mt::Component {
 public:
  /// The level a piece of the special kind has.
  static constexpr int kSpecialLevel = 999;
  /// The highest ordinary level; pieces of it never merge.
  static constexpr int kTopLevel = 10;
  /// The target that tells Hide to vanish in place rather than slide.
  static constexpr mt::Vec3 kVanishInPlace{0, 100, 0};
  /// Tint of a piece that has been over the end line too long.
  static constexpr mt::Color kWarningTint{0.9f, 0.2f, 0.2f, 1};

  /// The controller, set when the piece is made.
  GameManager* manager = nullptr;
  /// Merge burst, set when the piece is made.
  mt::ParticleSystem* effect = nullptr;
  /// Air bubbles, set when the piece is made.
  mt::ParticleSystem* bubbleEffect = nullptr;
  /// True once the bubble window of this drop has closed.
  bool bubbleEffectComplete = false;
  /// 0 to 10, or 999 for the special piece.
  int level = 0;
  /// True while the player holds the piece.
  bool isDrag = false;
  /// True while merging or being hidden; blocks further merges.
  bool isMerge = false;
  /// The character "girl_sd", found when the piece is first woken.
  mt::GameObject* girl = nullptr;
  /// The character's first child.
  mt::GameObject* girlChild = nullptr;
  /// Own body.
  mt::Rigidbody2D* rigid = nullptr;
  /// Own collider.
  mt::CircleCollider2D* circleCollider = nullptr;
  /// Own animation state machine ("Level" picks the look).
  mt::Animator* animator = nullptr;
  /// Own sprite.
  mt::SpriteRenderer* spriteRenderer = nullptr;
  /// Seconds spent in the end-line area.
  float lineTimer = 0;

  /// Marks the piece as held.
  void Drag();
  /// Lets the piece fall: opens the bubble window and switches its body on.
  void Drop();
  /// Takes the piece out of play: slides it to `target`, or vanishes in place for kVanishInPlace.
  void Hide(mt::Vec3 target);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCollisionEnter2D(const mt::Collision2D& collision) override;
  void OnCollisionStay2D(const mt::Collision2D& collision) override;
  /// The level and the merging flag: all a touching piece's merge check reads of this one.
  std::uint64_t CollisionStayState() const override;
  /// True: whether two touching pieces merge depends on their levels and flags alone.
  bool CollisionStayIgnoresMotion() const override { return true; }
  void OnTriggerStay2D(mt::Collider2D& area) override;
  void OnTriggerExit2D(mt::Collider2D& area) override;

 private:
  void FollowPointer();
  void TryMerge(const mt::Collision2D& collision);
  void StartLevelUp();
  mt::Routine LevelUpRoutine();
  void EffectPlay();
  mt::Routine HideRoutine(mt::Vec3 target, bool vanish);
  void OnWaterContact(mt::Water2D& water, mt::Collider2D& collider, bool entered);
  mt::Routine BubbleFollowRoutine();
  mt::Routine BubbleWindowRoutine();

  mt::ListenerHandle waterListener_;
};

}  // namespace mergetide
