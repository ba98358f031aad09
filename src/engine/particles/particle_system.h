#pragma once
// A particle effect simulated on the CPU in game time: emission over time and in bursts from a cone
// about the object's +Z, start lifetime/speed/size/colour drawn between two bounds, gravity, local or
// world space. Live particles sit at the front of a fixed buffer of maxParticles (allocated when the
// effect first plays, or when maxParticles changes), so a warm effect never allocates; emission past
// the capacity is dropped. Draws come from the effect's own generator, reseeded at every start from
// randomSeed and the number of earlier starts: a run replays exactly and consecutive plays differ.
// An effect that is over and empty gets no frame ticks until it plays again.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/assets/field_codec.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_random.h"

namespace engine {

enum class ParticleSimulationSpace : std::uint8_t { Local, World };

template <>
struct EnumNames<ParticleSimulationSpace> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<ParticleSimulationSpace, const char*>, 2> kValues{
      {{ParticleSimulationSpace::Local, "Local"}, {ParticleSimulationSpace::World, "World"}}};
};

/// A value drawn uniformly in [min, max] per particle (min when max <= min).
struct ParticleRange {
  float min = 0;
  float max = 0;

  static void Reflect(TypeBuilder<ParticleRange>& t) {
    t.Field("min", &ParticleRange::min).Field("max", &ParticleRange::max);
  }
};

/// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` seconds apart.
struct ParticleBurst {
  float time = 0;
  int count = 0;
  int cycles = 1;
  float interval = 0.01f;

  static void Reflect(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
  }
};

/// One live particle. Position and velocity are in the effect's space (see simulationSpace).
struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color color;
  float size = 1;
  /// Seconds since emission; the particle dies when it reaches lifetime.
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
 public:
  /// Gravity at modifier 1, m/s^2 along world -Y.
  static constexpr float kGravity = 9.81f;
  /// Largest capacity accepted.
  static constexpr int kMaxCapacity = 100000;

  /// Seconds of one emission cycle. [> 0; smaller values are read as 0.01]
  float duration = 5;
  /// Starts a new cycle at the end of each one; otherwise emission ends after one cycle.
  bool looping = true;
  /// Plays each time the object is enabled.
  bool playOnAwake = true;
  /// Capacity of the buffer. [0, kMaxCapacity]
  int maxParticles = 1000;
  ParticleRange startLifetime{5, 5};
  ParticleRange startSpeed{5, 5};
  ParticleRange startSize{1, 1};
  /// Each particle's colour is drawn between these two.
  Color startColor = Color::White();
  Color startColor2 = Color::White();
  /// Multiplies kGravity.
  float gravityModifier = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  /// Particles per second while emitting.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  /// Half angle of the emission cone about +Z, degrees. [0, 180]
  float shapeAngle = 25;
  /// Particles start at a random point inside a sphere of this radius, metres. [>= 0]
  float shapeRadius = 0;
  std::uint32_t randomSeed = 0;

  /// Starts emitting. A stopped effect starts its cycle from the beginning; a playing one is left as it is.
  void Play();
  /// Ends emission; live particles run out their lifetime, or vanish at once with `clear`.
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear();
  /// Advances by `seconds` (the frame tick passes the game-time step).
  void Simulate(float seconds);
  /// Sets randomSeed and counts starts from zero again, so the next start draws as the first one did.
  void SetRandomSeed(std::uint32_t seed);

  /// From Play until Stop; a one-cycle effect stops on its own once its cycle and its particles are over.
  bool isPlaying() const { return playing_; }
  /// Playing and still inside its emission (always while looping).
  bool isEmitting() const { return playing_ && (looping || time_ < CycleLength()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return count_; }
  std::span<const Particle> particles() const { return {buffer_.data(), static_cast<std::size_t>(count_)}; }

  /// The buffer is sized here, at load, so the first Play allocates nothing inside a frame of play.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void FrameTick() override;

  static void Reflect(TypeBuilder<ParticleSystem>& t);

 private:
  float CycleLength() const { return duration < 0.01f ? 0.01f : duration; }
  void Prepare();
  void Age(float seconds);
  /// Emission of the next `seconds` of the current cycle, which end at `until` seconds into it.
  void EmitSpan(float until, float seconds);
  void Emit(int n);

  std::vector<Particle> buffer_;
  std::vector<int> burstsFired_;
  int count_ = 0;
  float time_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  std::uint32_t starts_ = 0;
  ParticleRandom random_;
};

}  // namespace engine
