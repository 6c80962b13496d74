#pragma once

// The benchmarks' pile: pieces of mixed sizes in rows across the game's 8.4-wide container.

#include <string>

#include "core/GameObject.h"
#include "core/Random.h"
#include "physics/CircleCollider2D.h"
#include "physics/Rigidbody2D.h"

namespace bench {

/// Half the container's width and its floor's height, world units.
constexpr float kHalfWidth = 4.2f;
constexpr float kFloorY = -4.0f;

/// Makes `count` round pieces (radius 0.18 to 0.3, tagged as pieces) under `group`, twelve
/// to a row from just above the floor, each a little off its column.
inline void AddPieceRows(mt::GameObject& group, int count) {
  const int perRow = 12;
  for (int i = 0; i < count; ++i) {
    mt::GameObject* piece = group.CreateChild("Piece " + std::to_string(i));
    float x = -kHalfWidth + 0.35f + 0.65f * static_cast<float>(i % perRow) + mt::Random::Range(-0.05f, 0.05f);
    float y = kFloorY + 1.0f + 0.65f * static_cast<float>(i / perRow);
    piece->transform().SetPosition({x, y, 0});
    float scale = mt::Random::Range(0.36f, 0.6f);
    piece->transform().localScale = {scale, scale, 1};
    piece->tag = "Dongle";
    piece->AddComponent<mt::Rigidbody2D>();
    piece->AddComponent<mt::CircleCollider2D>()->radius = 0.5f;
  }
}

}  // namespace bench
