#include "play/DangerDisplay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GameObject.h"
#include "core/Mathf.h"
#include "core/Time.h"
#include "play/Dongle.h"
#include "play/GameManager.h"
#include "render/SpriteRenderer.h"

namespace mergetide {
namespace {

void Place(mt::SpriteRenderer& shown, const mt::Transform& piece) {
  mt::Transform& t = shown.transform();
  t.SetPosition(piece.position());
  t.localRotation = piece.localRotation;
  t.localScale = piece.localScale;
}

}  // namespace

void DangerDisplay::LateUpdate() {
  clock_ += mt::Time::deltaTime();
  float longest = 0;
  std::size_t used = 0;
  if (manager) {
    for (Dongle* piece : manager->donglePool) {
      // The timer first: most pieces count none, and their objects need not be looked at.
      if (piece->lineTimer <= 0 || !piece->gameObject().activeInHierarchy()) continue;
      longest = std::max(longest, piece->lineTimer);
      if (piece->lineTimer <= ringFrom || used >= rings.size()) continue;

      // The ring shows the time left until the game is over.
      mt::SpriteRenderer* ring = rings[used];
      mt::SpriteRenderer* face = used < faces.size() ? faces[used] : nullptr;
      mt::SpriteRenderer* glow = used < glows.size() ? glows[used] : nullptr;
      ++used;
      const float left = std::clamp((gameOverAt - piece->lineTimer) / (gameOverAt - ringFrom), 0.0f, 1.0f);
      if (!ringFrames.empty()) {
        const auto frame = static_cast<std::size_t>(std::lround(left * static_cast<float>(ringFrames.size() - 1)));
        ring->sprite = ringFrames[frame];
      }
      Place(*ring, piece->transform());
      ring->transform().localRotation = 0;
      ring->SetEnabled(true);
      if (glow && piece->spriteRenderer) {
        glow->sprite = piece->spriteRenderer->sprite;
        glow->color = mt::Color{1, 1, 1, glowAlpha};
        Place(*glow, piece->transform());
        glow->drawScale = piece->spriteRenderer->drawScale;
        glow->SetEnabled(true);
      }
      if (face && !faceSprites.empty()) {
        const std::size_t index = piece->level >= 0 && piece->level <= Dongle::kTopLevel
                                      ? static_cast<std::size_t>(piece->level)
                                      : faceSprites.size() - 1;
        face->sprite = faceSprites[std::min(index, faceSprites.size() - 1)];
        Place(*face, piece->transform());
        if (piece->spriteRenderer) face->drawScale = piece->spriteRenderer->drawScale;
        face->SetEnabled(true);
      }
    }
  }
  // The unused ones go out (most frames they are out already: nothing to tell them).
  for (auto* shown : {&rings, &faces, &glows}) {
    for (std::size_t i = used; i < shown->size(); ++i) {
      if ((*shown)[i]->enabled()) (*shown)[i]->SetEnabled(false);
    }
  }

  // The line warms up over the first second a piece counts, so a piece that only falls
  // through barely tints it, and beats faster as the time runs out.
  heat_ = std::clamp(longest, 0.0f, 1.0f);
  if (!line) return;
  if (heat_ <= 0) {
    line->color = lineColor;
    return;
  }
  const float urgency = std::clamp((longest - ringFrom) / (gameOverAt - ringFrom), 0.0f, 1.0f);
  const float beat = 0.5f + 0.5f * mt::Mathf::Sin(clock_ * 2 * std::numbers::pi_v<float> * (1.2f + 1.6f * urgency));
  line->color = mt::Color::Lerp(lineColor, pulseColor, heat_ * (0.45f + 0.55f * beat));
}

}  // namespace mergetide
