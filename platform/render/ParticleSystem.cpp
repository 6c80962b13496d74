/*
 * Runs a small particle simulation: a play seeds a private random sequence and emits a burst, then
 * Simulate ages, retires and moves the live particles before it emits more for the same frame.
 * Emit takes every random number from Draw01, so the order of its draws is part of what a seed
 * reproduces. World-space particles take the emitter's place, rotation and scale at birth, while
 * local ones get them from the transform when they are read. The playing and emitting flags and
 * the particle list together decide whether Update may be skipped.
 */
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/Transform.h"

namespace mt {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegreesToRadians = 0.017453292519943295f;
// Cycles one frame may run through: a cycle far shorter than the frame would otherwise
// loop for ever (taking it from the frame's time can leave that time unchanged in float).
constexpr int kMaxCyclesPerFrame = 1000;

Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float c = std::cos(degrees * kDegreesToRadians);
  const float s = std::sin(degrees * kDegreesToRadians);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void ParticleSystem::Play() {
  // Checked here as well as in PlaySeeded, so that a refused play takes no number from the game's
  // random source.
  if (!gameObject().activeInHierarchy()) {
    Log::Warning("ParticleSystem on '" + gameObject().name + "': cannot play on an inactive object");
    return;
  }
  // A fresh sequence per play: repeatable under a fixed seed, one draw from the game's source.
  PlaySeeded(Random::NextUInt());
}

void ParticleSystem::PlaySeeded(std::uint64_t seed) {
  if (!gameObject().activeInHierarchy()) {
    Log::Warning("ParticleSystem on '" + gameObject().name + "': cannot play on an inactive object");
    return;
  }
  // The set low bit keeps the starting state odd: seed 0 starts at 1, seed 5 at 11.
  randomState_ = (seed << 1u) | 1u;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  rateCredit_ = 0;
  Emit(settings.burstCount);
  NoteRest();
}

void ParticleSystem::Stop(bool clear) {
  // With `clear` false the flags drop but live particles keep NoteRest from resting, so Update
  // goes on until they have died.
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
  NoteRest();
}

void ParticleSystem::Clear() {
  particles_.clear();
  NoteRest();
}

// `playing_` counts too: after Clear on an effect that has finished emitting, one more Simulate
// must run to end the play.
void ParticleSystem::NoteRest() { SetResting(kIdleUpdate, particles_.empty() && !emitting_ && !playing_); }

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (settings.simulationSpace == ParticleSystemSpace::World) return particle.position;
  return transform().TransformPoint(particle.position);
}

// World-space sizes were already multiplied by the scale in Emit; scaling them again here would
// count it twice.
float ParticleSystem::WorldSize(const Particle& particle) const {
  if (settings.simulationSpace == ParticleSystemSpace::World) return particle.size;
  return particle.size * std::fabs(transform().lossyScale().x);
}

void ParticleSystem::OnEnable() {
  if (settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(dt > 0)) return;
  // Nothing alive and nothing to emit: the frame changes nothing.
  if (particles_.empty() && !emitting_) {
    playing_ = false;
    NoteRest();
    return;
  }

  // Age, retire and move the live particles.
  const bool local = settings.simulationSpace == ParticleSystemSpace::Local;
  const float scale = std::fabs(transform().lossyScale().x);
  float gravity = -kGravity * settings.gravityModifier;
  // The transform multiplies local movement by the scale again, so gravity is divided by it first:
  // at scale 2, -9.81 becomes -4.905. Scale 0 would divide by zero.
  if (local) gravity = scale > 0 ? gravity / scale : 0;
  // Expired particles go before the movement below, so `life` stays under 1 there. The erase keeps
  // the order, oldest first.
  std::erase_if(particles_, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  for (Particle& p : particles_) {
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
    const float life = p.age / p.lifetime;
    p.size = p.startSize * Lerp(settings.sizeAtBirth, settings.sizeAtDeath, life);
    p.color = p.startColor;
    p.color.a *= Lerp(settings.alphaAtBirth, settings.alphaAtDeath, life);
  }

  // Emission over the part of the frame that falls inside the cycle; new cycles burst again.
  if (emitting_) {
    const float duration = std::max(settings.duration, 0.0f);
    float remaining = dt;
    for (int cycles = 0; emitting_ && remaining > 0 && cycles < kMaxCyclesPerFrame; ++cycles) {
      // With duration 1, time 0.9, a step of 0.25 and looping, the first pass uses about 0.1, then
      // bursts, and the second pass spends the other 0.15 in the new cycle.
      const float inCycle = std::min(remaining, std::max(duration - time_, 0.0f));
      time_ += inCycle;
      remaining -= inCycle;
      rateCredit_ += std::max(settings.rateOverTime, 0.0f) * inCycle;
      // Only whole particles are emitted and the fraction is carried over: at 10 per second and
      // steps of 0.016, credit grows by 0.16 a frame and yields a particle about every sixth
      // frame.
      const int due = static_cast<int>(rateCredit_);
      rateCredit_ -= static_cast<float>(due);
      Emit(due);
      if (time_ < duration) break;
      // A zero duration ends emission even when looping, because such a cycle would use up no
      // time.
      if (!settings.looping || duration <= 0) {
        emitting_ = false;
        break;
      }
      time_ = 0;
      Emit(settings.burstCount);
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
  NoteRest();
}

void ParticleSystem::Emit(int count) {
  // The room is negative when `maxParticles` was lowered below the live count; nothing is emitted
  // then, and the live particles stay.
  const int room = std::max(settings.maxParticles, 0) - static_cast<int>(particles_.size());
  count = std::min(count, room);
  if (count <= 0) return;

  const bool world = settings.simulationSpace == ParticleSystemSpace::World;
  const Transform& place = transform();
  const float scale = world ? std::fabs(place.lossyScale().x) : 1.0f;
  const float rotation = world ? place.rotation() : 0.0f;
  const Vec3 origin = world ? place.position() : Vec3::Zero();
  const float radius = std::max(settings.radius, 0.0f);

  for (int i = 0; i < count; ++i) {
    // Where on the shape the particle starts and which way it flies.
    Vec3 offset;
    Vec3 direction;
    switch (settings.shape) {
      case ParticleSystemShape::Point: {
        const float angle = Draw01() * 360.0f * kDegreesToRadians;
        direction = {std::cos(angle), std::sin(angle), 0};
        break;
      }
      case ParticleSystemShape::Circle: {
        const float angle = Draw01() * 360.0f * kDegreesToRadians;
        // The square root spreads particles evenly over the area: a draw of 0.25 gives half the
        // radius, and that inner circle holds a quarter of the area.
        const float distance = settings.emitFromEdge ? radius : radius * std::sqrt(Draw01());
        direction = {std::cos(angle), std::sin(angle), 0};
        offset = direction * distance;
        break;
      }
      case ParticleSystemShape::Cone: {
        offset = {radius * (2 * Draw01() - 1), 0, 0};
        const float spread = (2 * Draw01() - 1) * settings.coneAngle * kDegreesToRadians;
        direction = {std::sin(spread), std::cos(spread), 0};
        break;
      }
    }
    Particle p;
    p.position = origin + RotateZ(offset, rotation) * scale;
    p.velocity = RotateZ(direction, rotation) * (Draw(settings.startSpeed) * scale);
    // The floor keeps the division by lifetime in Simulate away from zero.
    p.lifetime = std::max(Draw(settings.startLifetime), 1e-3f);
    p.startSize = Draw(settings.startSize) * scale;
    p.size = p.startSize * settings.sizeAtBirth;
    p.startColor = settings.startColor;
    p.color = p.startColor;
    p.color.a *= settings.alphaAtBirth;
    particles_.push_back(p);
  }
}

float ParticleSystem::Draw(const ParticleSystemRange& range) {
  // A fixed value uses up no random number, so turning a range into a single value shifts all
  // later draws of the sequence.
  if (range.min == range.max) return range.min;
  return Lerp(range.min, range.max, Draw01());
}

float ParticleSystem::Draw01() {
  // SplitMix64 step: fast, and the same on every machine.
  std::uint64_t z = (randomState_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
  z ^= z >> 31u;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1 (at most
  // 16777215/16777216).
  return static_cast<float>(z >> 40u) / 16777216.0f;
}

}  // namespace mt
