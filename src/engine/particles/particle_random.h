#pragma once
// The generator of one particle effect: splitmix64, seeded per effect so that the same seed and the same
// steps give the same particles, apart from the global generator that game code draws from.
#include <cstdint>

namespace engine {

class ParticleRandom {
 public:
  void Seed(std::uint64_t seed) { state_ = seed; }

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  float Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  /// Uniform in [min, max); min when max <= min.
  float Range(float min, float max) { return max <= min ? min : min + (max - min) * Value(); }

 private:
  std::uint64_t state_ = 0;
};

}  // namespace engine
