#pragma once
// The global uniform generator. Seeded from the clock at start; tests and replays seed it.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  /// Uniform in [min, max): the upper bound is excluded. Returns min when max <= min.
  static int Range(int min, int max);
  /// Uniform in [min, max], both bounds included.
  static float Range(float min, float max);
  /// Uniform in [0, 1], both bounds included.
  static float value() { return Range(0.0f, 1.0f); }
};

}  // namespace engine
