#pragma once

#include <cstdint>
#include <vector>

#include "core/Color.h"
#include "core/Component.h"
#include "core/Vec3.h"
#include "render/ParticleSystemSettings.h"

namespace mt {

/// A particle effect on an object: emits particles from the object's position (bursts and
/// a rate), moves them on scaled game time in Update (frozen at time scale 0) and lets them
/// fade and shrink over their life. The object's scale multiplies sizes, speeds and the shape.
/// Random draws come from a private sequence seeded from mt::Random at each Play, so a run
/// with a fixed seed repeats exactly. Drawing reads particles() with WorldPosition/WorldSize.
class ParticleSystem : public Component {
 public:
  /// One live particle. Position and velocity are in the simulation space (world, or the
  /// emitter's local space); size is in the same space's units.
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 0;
    float size = 0;
    Color startColor;
    Color color;
  };

  /// How the effect looks and behaves; may be changed at any time.
  ParticleSystemSettings settings;

  /// Starts a cycle from the beginning: emits the burst now at the transform's current place
  /// and scale. Particles still alive are kept. On an inactive object it warns and does nothing.
  void Play();
  /// Play with a sequence of its own from `seed`, drawing nothing from the game's source
  /// (an effect added for looks leaves the game's own draws as they were).
  void PlaySeeded(std::uint64_t seed);
  /// Ends emission; live particles play out (or vanish at once with `clear`).
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear();
  /// True from Play until Stop, or until a one-shot cycle is over and its last particle died.
  bool isPlaying() const { return playing_; }
  /// True while new particles are being emitted.
  bool isEmitting() const { return emitting_; }
  /// Number of live particles.
  std::size_t particleCount() const { return particles_.size(); }
  /// The live particles, oldest first.
  const std::vector<Particle>& particles() const { return particles_; }
  /// Where a particle is in the world.
  Vec3 WorldPosition(const Particle& particle) const;
  /// A particle's diameter in world units.
  float WorldSize(const Particle& particle) const;
  /// Seconds into the current cycle.
  float time() const { return time_; }

  /// Advances the simulation by `dt` seconds of game time (Update does this every frame).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// Lets the engine skip Update while nothing is alive, emitting or playing (a frame
  /// would change nothing then); called after every change of those.
  void NoteRest();
  void Emit(int count);
  float Draw(const ParticleSystemRange& range);
  float Draw01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float rateCredit_ = 0;
  std::uint64_t randomState_ = 0;
};

}  // namespace mt
