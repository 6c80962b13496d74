#pragma once

#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Tracked.h"
#include "core/Vec3.h"

namespace mt {
class Camera;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace mt

namespace mergetide {

class Dongle;
class GameManager;

/// What a merge looks like beyond the burst: a "+N" pop rising from where the pieces met,
/// a squash and stretch of the survivor, a bigger burst and a short shake of the picture
/// from level 7 up, and a chain counter while merges follow one another within a second.
/// Looks only: it changes no rule, timing or score, runs on scaled game time (so it stands
/// still while paused) and draws nothing from the game's random source.
class MergeFeedback : public mt::Component {
 public:
  /// One "+N" label: its rectangle on the overlay (anchored bottom-left), a shadow and the text.
  struct PopLabel {
    /// The label's rectangle; its parent is a full-screen rectangle of an overlay canvas.
    mt::RectTransform* rect = nullptr;
    /// The dark copy drawn under the text.
    mt::Text* shadow = nullptr;
    /// The text itself.
    mt::Text* label = nullptr;
  };

  /// Merges closer together than this (seconds of game time) make a chain.
  static constexpr float chainWindow = 1.0f;
  /// From this level up (the level made) a merge bursts bigger and shakes the picture.
  static constexpr int bigLevel = 7;
  /// How long a pop rises and fades, in seconds.
  static constexpr float popSeconds = 0.9f;
  /// How long a squash and stretch lasts, in seconds.
  static constexpr float squashSeconds = 0.32f;
  /// How long the picture shakes, in seconds.
  static constexpr float shakeSeconds = 0.35f;

  /// The controller whose merges are shown (editor).
  GameManager* manager = nullptr;
  /// The pop labels, used in turn (editor).
  std::vector<PopLabel> pops;
  /// The chain counter, anchored bottom-left like the pops (editor).
  PopLabel chain;
  /// The text before the chain's count ("Chain"), localized (editor).
  std::string chainWord = "Chain";
  /// Where the chain counter stands, in the world (editor).
  mt::Vec3 chainAnchor{0, 2.4f, 0};
  /// The big burst (editor).
  mt::ParticleSystem* bigBurst = nullptr;

  /// Merges in the current chain (0 before the first merge).
  int chainCount() const { return chainCount_; }
  /// The picture's shake offset now, in world units.
  mt::Vec2 shakeOffset() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct LivePop {
    mt::Vec3 at;
    float age = 0;
    bool live = false;
  };
  struct Squash {
    mt::WeakRef<Dongle> piece;
    float age = 0;
  };

  void OnMerged(Dongle& survivor);
  void ShowPop(int points, mt::Vec3 at, int level);
  void PlacePops(const mt::Camera* camera);
  void PlaceChain(const mt::Camera* camera);
  void StepSquashes(float dt);
  void StepShake(mt::Camera* camera, float dt);

  mt::WeakRef<GameManager> subscribed_;
  mt::WeakRef<mt::Camera> camera_;
  float scale_ = 1;
  mt::ListenerHandle mergedListener_;
  std::vector<LivePop> live_;
  std::vector<Squash> squashes_;
  std::size_t nextPop_ = 0;
  int chainCount_ = 0;
  float sinceMerge_ = 1e9f;
  float chainAge_ = 1e9f;
  float shakeAge_ = 1e9f;
  float shakeAmplitude_ = 0;
  std::uint64_t merges_ = 0;
};

}  // namespace mergetide
