/*
 * Maps a piece's level to its size and sprite, and turns each mapping into an animator state.
 * Setting the "Level" parameter is then enough to change how a piece looks.
 */
#include "scenes/PieceLooks.h"

#include <array>
#include <string>

#include "core/GameObject.h"
#include "render/Animator.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "scenes/art/PieceArt.h"

namespace mergetide {
namespace {

// Sizes grow by about a fifth a level, so ten merges fill a good part of the 8.4-unit container.
constexpr std::array<float, 11> kDiameters = {0.74f, 0.97f, 1.23f, 1.51f, 1.84f, 2.22f,
                                              2.64f, 3.12f, 3.63f, 4.20f, 4.84f};
constexpr float kSpecialDiameter = 0.9f;

}  // namespace

float PieceLooks::Diameter(int level) {
  if (level >= 0 && level <= 10) return kDiameters[static_cast<std::size_t>(level)];
  // Level 999 lands here, and so does any other level outside 0 to 10, negatives included, so the
  // array is never read out of range.
  return kSpecialDiameter;
}

std::shared_ptr<mt::Sprite> PieceLooks::SpriteOf(int level) { return PieceArt::Of(level); }

std::vector<std::shared_ptr<mt::Sprite>> PieceLooks::PreviewSprites() { return PieceArt::All(); }

void PieceLooks::AddLevelStates(mt::Animator& animator) {
  animator.AddParameter("Level", mt::AnimatorParameterType::Int, 0);
  auto addState = [&](int level) {
    float d = Diameter(level);
    std::shared_ptr<mt::Sprite> sprite = SpriteOf(level);
    mt::AnimatorState state;
    state.name = "Level " + std::to_string(level);
    state.conditions = {mt::AnimatorCondition::IntEquals("Level", level)};
    state.scale = mt::Vec3{d, d, 1};
    // The keys are factors on the state's scale and end at 1, so level 10 goes from about 4.11
    // through 5.23 to its own 4.84.
    state.scaleKeys = {{0.0f, 0.85f}, {0.08f, 1.08f}, {0.16f, 1.0f}};
    // The captured shared pointer keeps the sprite alive as long as the state; an object without a
    // renderer is skipped.
    state.onEnter = [sprite](mt::GameObject& object) {
      if (auto* renderer = object.GetComponent<mt::SpriteRenderer>()) renderer->sprite = sprite;
    };
    animator.AddState(std::move(state));
  };
  for (int level = 0; level <= 10; ++level) addState(level);
  addState(999);
}

}  // namespace mergetide
