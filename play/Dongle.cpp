/*
 * Carries a piece from hand-out back to the pool. While held it eases towards the pointer; once
 * dropped, contacts drive it: TryMerge lets one of two equal pieces survive, hides the other and
 * starts the survivor's level-up. Lingering in the end-line area brings the warning tint, then
 * game over. isMerge is the shared lock, set as soon as a merge or hide begins and cleared by the
 * routines. Points are added once a piece has finished hiding, and deactivation resets it for
 * reuse.
 */
#include "play/Dongle.h"

#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "input/Input.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collision2D.h"
#include "physics/Rigidbody2D.h"
#include "play/GameManager.h"
#include "render/Animator.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"
#include "services/HapticPlayer.h"
#include "services/Water2D.h"
#include "sound/SoundManager.h"

namespace mergetide {
namespace {

constexpr float kContainerHalfWidth = 4.2f;
constexpr int kHideFrames = 20;

}  // namespace

void Dongle::Awake() {
  rigid = GetComponent<mt::Rigidbody2D>();
  circleCollider = GetComponent<mt::CircleCollider2D>();
  animator = GetComponent<mt::Animator>();
  spriteRenderer = GetComponent<mt::SpriteRenderer>();
  girl = mt::GameObject::Find("girl_sd");
  girlChild = girl && !girl->children().empty() ? girl->children().front().get() : nullptr;
}

void Dongle::OnEnable() {
  // The controller sets level before activating the piece, so the right look is picked here.
  if (animator) animator->SetInteger("Level", level);
  // The listener captures this piece, so OnDisable must remove it by its handle; otherwise each
  // reuse from the pool would add another.
  waterListener_ = mt::Water2D::contactEvent().AddListener(
      [this](mt::Water2D& water, mt::Collider2D& collider, bool entered) { OnWaterContact(water, collider, entered); });
  bubbleEffectComplete = false;
}

void Dongle::OnDisable() {
  mt::Water2D::contactEvent().RemoveListener(waterListener_);
  level = 0;
  isDrag = false;
  isMerge = false;
  mt::Transform& t = transform();
  t.localPosition = mt::Vec3::Zero();
  t.localRotation = 0;
  t.localScale = mt::Vec3::Zero();
  // A reused piece has to hang still until Drop, so its body is left unsimulated and without
  // leftover motion.
  if (rigid) {
    rigid->SetSimulated(false);
    rigid->SetVelocity({0, 0});
    rigid->SetAngularVelocity(0);
  }
  if (circleCollider) circleCollider->SetEnabled(true);
}

void Dongle::Drag() { isDrag = true; }

void Dongle::Drop() {
  StartRoutine(BubbleWindowRoutine());
  isDrag = false;
  if (rigid) rigid->SetSimulated(true);
  mt::Trace::Event("piece_dropped").Field("piece", gameObject().name).Field("level", level).Field(
      "x", transform().position().x);
}

void Dongle::Update() {
  if (isDrag) FollowPointer();
}

void Dongle::FollowPointer() {
  mt::Camera* camera = mt::Camera::main();
  if (!camera) return;
  const mt::Input& input = mt::Application::Current().Get<mt::Input>();
  mt::Vec3 pointer = camera->ScreenToWorldPoint(input.pointerPosition());

  // 1. The pointer's x, kept inside the container.
  float s = transform().localScale.x;
  // localScale.x serves as the piece's diameter: at scale 1 the centre stays within -3.7 to 3.7.
  float leftBorder = -kContainerHalfWidth + s / 2;
  float rightBorder = kContainerHalfWidth - s / 2;
  float x = pointer.x < leftBorder ? leftBorder : pointer.x > rightBorder ? rightBorder : pointer.x;

  // 2. The piece closes a fifth of the way to the hanging point each frame.
  const mt::Transform* group = manager ? manager->dongleGroup : nullptr;
  mt::Vec3 hang{x, group ? group->position().y : transform().position().y, 0};
  mt::Vec3 piece = mt::Vec3::Lerp(transform().position(), hang, 0.2f);
  transform().SetPosition(piece);

  // 3. The character follows closely, a little to the right of the piece.
  // She stays whole on screen: near a wall her place is held inside the camera's view.
  if (girl) {
    mt::Vec3 at = girl->transform().position();
    float target = piece.x + s * 2 / 3;
    if (const auto* look = girl->GetComponent<mt::SpriteRenderer>()) {
      const float viewHalf = camera->orthographicSize * camera->aspect();
      const float centre = camera->transform().position().x;
      const float half = look->bounds().extents.x;
      // std::clamp needs a low bound no higher than the high one, which fails when the sprite is
      // wider than the view; the target then stays as it is.
      if (viewHalf > half) target = std::clamp(target, centre - viewHalf + half, centre + viewHalf - half);
    }
    girl->transform().SetPosition(mt::Vec3::Lerp(at, {target, at.y, at.z}, 0.8f));
  }
  // 4. Her child lags behind.
  if (girlChild) {
    mt::Vec3 at = girlChild->transform().position();
    girlChild->transform().SetPosition({0.2f * piece.x + 0.8f * at.x, at.y, at.z});
  }
}

void Dongle::OnCollisionEnter2D(const mt::Collision2D& collision) { TryMerge(collision); }

void Dongle::OnCollisionStay2D(const mt::Collision2D& collision) {
  // Pieces that met while their levels differed, or while one was merging, merge as soon
  // as they qualify: the same rule, checked for as long as they touch.
  TryMerge(collision);
}

// Packs the level above a one-bit flag: level 3 gives 6 when idle and 7 while merging.
std::uint64_t Dongle::CollisionStayState() const {
  // The merge check acts only by merging, which sets isMerge on both pieces.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(level)) << 1) | (isMerge ? 1u : 0u);
}

void Dongle::TryMerge(const mt::Collision2D& collision) {
  // Told for every touching pair at every step: the cheap refusals come first.
  if (isMerge || !collision.gameObject) return;
  // Refusing kTopLevel here keeps LevelUpRoutine from raising an ordinary piece past level 10.
  bool mergeable = level == kSpecialLevel || level < kTopLevel;
  if (!mergeable) return;
  Dongle* other = collision.gameObject->GetComponent<Dongle>();
  if (!other || level != other->level || other->isMerge || collision.gameObject->tag != "Dongle") return;

  // The lower piece survives; at equal heights the one further right, at the very same
  // place the older collider. The other piece's own handling of the same contact makes it
  // the survivor otherwise, so one of the two always does.
  mt::Vec3 me = transform().position();
  mt::Vec3 them = other->transform().position();
  const bool samePlace = me.y == them.y && me.x == them.x;
  const bool older = collision.otherCollider && collision.collider &&
                     collision.otherCollider->serial() < collision.collider->serial();
  if (me.y < them.y || (me.y == them.y && me.x > them.x) || (samePlace && older)) {
    mt::Trace::Event("merge")
        .Field("level", level)
        .Field("survivor", gameObject().name)
        .Field("absorbed", other->gameObject().name);
    // Both calls set isMerge before they return, so the absorbed piece's own callback for this
    // contact stops at its first check and the pair merges once.
    other->Hide(me);
    StartLevelUp();
    if (manager) manager->merged.Invoke(*this);
  }
}

void Dongle::StartLevelUp() {
  isMerge = true;
  if (rigid) {
    rigid->SetVelocity({0, 0});
    rigid->SetAngularVelocity(0);
  }
  StartRoutine(LevelUpRoutine());
}

// The look changes after 0.05 s and the level after 0.1 s. isMerge stays set throughout, so no
// contact can merge the piece while the two disagree.
mt::Routine Dongle::LevelUpRoutine() {
  co_await mt::Seconds(0.05);
  if (level != kSpecialLevel && animator) animator->SetInteger("Level", level + 1);
  EffectPlay();
  if (SoundManager* sound = SoundManager::instance) sound->SfxPlay(Sfx::LevelUp);
  switch (mt::Application::platform()) {
    case mt::RuntimePlatform::Android: mt::Application::Current().Get<mt::HapticPlayer>().PlayPreset(mt::HapticPreset::LightImpact); break;
    case mt::RuntimePlatform::IPhone: mt::Application::Current().Get<mt::HapticPlayer>().PlayPreset(mt::HapticPreset::HeavyImpact); break;
    case mt::RuntimePlatform::Desktop: break;
  }
  co_await mt::Seconds(0.05);

  if (level == kSpecialLevel) {
    // Two special pieces both leave play. The target is the survivor's own position, so it stays
    // put at full size until HideRoutine deactivates it and clears isMerge.
    Hide(transform().position());
  } else {
    level += 1;
    if (manager && level > manager->maxLevel) {
      manager->maxLevel = level;
      mt::Trace::Event("max_level_changed").Field("maxLevel", level);
    }
    isMerge = false;
  }
}

void Dongle::EffectPlay() {
  if (!effect) return;
  effect->transform().SetPosition(transform().position());
  effect->transform().localScale = transform().localScale * 2;
  effect->Play();
}

void Dongle::Hide(mt::Vec3 target) {
  isMerge = true;
  // Body and collider go off at once, so the leaving piece neither pushes others nor starts new
  // contacts while it slides or shrinks.
  if (rigid) rigid->SetSimulated(false);
  if (circleCollider) circleCollider->SetEnabled(false);
  const bool vanish = mt::Vec3::NearlyEqual(target, kVanishInPlace);
  if (vanish) EffectPlay();
  StartRoutine(HideRoutine(target, vanish));
}

mt::Routine Dongle::HideRoutine(mt::Vec3 target, bool vanish) {
  // Each frame covers a fifth of what is left, so after 20 frames about 1 percent remains (0.8 to
  // the 20th is 0.012). Counting frames makes the duration depend on the frame rate.
  for (int frame = 0; frame < kHideFrames; ++frame) {
    if (!vanish) {
      transform().SetPosition(mt::Vec3::Lerp(transform().position(), target, 0.2f));
    } else {
      transform().localScale = mt::Vec3::Lerp(transform().localScale, mt::Vec3::Zero(), 0.2f);
    }
    co_await mt::NextFrame{};
  }
  // Level 0 gives 1 point and level 3 gives 8. The special level gives none, and shifting by 999
  // would be undefined. In an ordinary merge only the absorbed piece scores, as the survivor is
  // not hidden.
  int points = level != kSpecialLevel ? 1 << level : 0;
  if (manager && points > 0) manager->score += points;
  mt::Trace::Event("piece_hidden").Field("piece", gameObject().name).Field("level", level).Field("points", points);
  isMerge = false;
  // This comes last because OnDisable sets level to 0, which the points and the trace above still
  // need.
  gameObject().SetActive(false);
}

void Dongle::OnTriggerStay2D(mt::Collider2D& area) {
  if (area.gameObject().tag != "Finish") return;
  lineTimer += mt::Time::deltaTime();
  if (lineTimer > 2.0f && spriteRenderer) spriteRenderer->color = kWarningTint;
  if (lineTimer > 5.0f && manager) manager->GameOver();
}

void Dongle::OnTriggerExit2D(mt::Collider2D& area) {
  if (area.gameObject().tag != "Finish") return;
  // Leaving drops the whole count: after 4 s inside and a moment outside, the 5 s start over.
  lineTimer = 0;
  if (spriteRenderer) spriteRenderer->color = mt::Color::White();
}

void Dongle::OnWaterContact(mt::Water2D&, mt::Collider2D&, bool entered) {
  if (entered && !bubbleEffectComplete && bubbleEffect) {
    bubbleEffect->Play();
    StartRoutine(BubbleFollowRoutine());
  }
}

// The effect is made under its own group, not under the piece, so position and scale are copied to
// it each frame for 3 s.
mt::Routine Dongle::BubbleFollowRoutine() {
  float timer = 0;
  while (timer < 3.0f) {
    bubbleEffect->transform().SetPosition(transform().position());
    bubbleEffect->transform().localScale = transform().localScale;
    co_await mt::NextFrame{};
    timer += mt::Time::deltaTime();
  }
}

// Closes the window 3 s after a drop, so later water contacts start no bubbles; OnEnable opens it
// again for the next use.
mt::Routine Dongle::BubbleWindowRoutine() {
  co_await mt::Seconds(3.0);
  bubbleEffectComplete = true;
}

}  // namespace mergetide
