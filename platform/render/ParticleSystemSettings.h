#pragma once

#include "core/Color.h"

namespace mt {

/// A value drawn uniformly between min and max for each particle (a single value: both equal).
struct ParticleSystemRange {
  constexpr ParticleSystemRange(float value = 0) : min(value), max(value) {}
  constexpr ParticleSystemRange(float min_, float max_) : min(min_), max(max_) {}
  float min;
  float max;
};

/// Where new particles start.
enum class ParticleSystemShape {
  /// At the emitter, flying in random directions.
  Point,
  /// Inside a circle (or on its edge), flying outwards from the centre.
  Circle,
  /// From a disc across the emitter's up axis, flying up within `coneAngle` of it.
  Cone,
};

/// Whether live particles stay where they were born or move with the emitter.
enum class ParticleSystemSpace { World, Local };

/// How a ParticleSystem looks and behaves. Lengths, sizes and speeds are at scale 1: the
/// emitter's transform scale multiplies them (so a bigger piece gives a bigger burst).
struct ParticleSystemSettings {
  /// Seconds of one emission cycle.
  float duration = 1;
  /// Starts a new cycle (and burst) when one ends, until Stop.
  bool looping = false;
  /// Plays when the component becomes enabled.
  bool playOnAwake = false;
  /// Seconds each particle lives.
  ParticleSystemRange startLifetime = 1;
  /// Units per second at birth.
  ParticleSystemRange startSpeed = 2;
  /// Diameter at birth, in units.
  ParticleSystemRange startSize = 0.2f;
  /// Colour at birth.
  Color startColor = Color::White();
  /// Multiplies the world gravity (9.81 units/s^2 downwards); 0 floats, negative rises.
  float gravityModifier = 0;
  /// Particles emitted at the start of each cycle.
  int burstCount = 0;
  /// Particles emitted per second during a cycle.
  float rateOverTime = 0;
  /// Most live particles; emission beyond it is dropped.
  int maxParticles = 1000;
  ParticleSystemShape shape = ParticleSystemShape::Circle;
  /// Circle radius, or the radius of the cone's base disc, in units.
  float radius = 0.5f;
  /// Half angle of the cone, in degrees.
  float coneAngle = 25;
  /// Circle shape: born on the edge rather than inside.
  bool emitFromEdge = false;
  ParticleSystemSpace simulationSpace = ParticleSystemSpace::World;
  /// Alpha multiplier at birth and at death, interpolated over the life (fade: 1 then 0).
  float alphaAtBirth = 1;
  float alphaAtDeath = 1;
  /// Size multiplier at birth and at death, interpolated over the life.
  float sizeAtBirth = 1;
  float sizeAtDeath = 1;
};

}  // namespace mt
