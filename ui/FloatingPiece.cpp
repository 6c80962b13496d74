#include "ui/FloatingPiece.h"

#include <cmath>
#include <numbers>

#include "core/GameObject.h"
#include "core/Mathf.h"
#include "core/Time.h"
#include "services/Water2D.h"

namespace mergetide {
namespace {
constexpr float kGravity = 22.0f;       // world units per second squared
constexpr float kSplashSpeed = -1.6f;   // how hard it pushes the surface down on landing
constexpr float kSpring = 28.0f;        // pull towards the floating height, 1/s²
constexpr float kDamping = 4.5f;        // 1/s
constexpr double kTau = 2 * std::numbers::pi;
}  // namespace

void FloatingPiece::Start() { startedAt_ = mt::Time::time(); }

float FloatingPiece::FloatHeight(double t) const {
  const float x = transform().position().x;
  const float surface = water ? water->SurfaceHeightAt(x) : 0.0f;
  return surface - sink + bobHeight * static_cast<float>(mt::Mathf::Sin(kTau * (t / bobPeriod + phase)));
}

void FloatingPiece::Update() {
  const double t = mt::Time::time() - startedAt_;
  const float dt = mt::Time::deltaTime();
  mt::Vec3 at = transform().position();
  switch (stage_) {
    case Stage::Waiting:
      if (t >= dropDelay) stage_ = Stage::Falling;
      return;
    case Stage::Falling: {
      speed_ -= kGravity * dt;
      at.y += speed_ * dt;
      const float rest = FloatHeight(t);
      if (at.y <= rest) {
        // In it goes: a splash, and the fall carries on as a dip that the water pushes back.
        if (water) water->Splash(at.x, transform().localScale.x * 0.6f, kSplashSpeed);
        speed_ *= 0.35f;
        stage_ = Stage::Floating;
      }
      break;
    }
    case Stage::Floating: {
      // A damped spring towards the bobbing height on the rippling surface.
      const float rest = FloatHeight(t);
      speed_ += ((rest - at.y) * kSpring - speed_ * kDamping) * dt;
      at.y += speed_ * dt;
      transform().localRotation = swayDegrees * static_cast<float>(mt::Mathf::Sin(kTau * (t / (bobPeriod * 1.7) + phase)));
      break;
    }
  }
  transform().SetPosition(at);
}

}  // namespace mergetide
