/*
 * Draws integers and floats from one shared Mersenne Twister, seeded from the clock on first use
 * and restarted by InitState for a repeatable sequence.
 */
#include "engine/core/random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {

std::mt19937_64& Engine() {
  static std::mt19937_64 gen(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return gen;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both its ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits over [0, 2^24] gives both ends exactly.
  std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
  const float t = static_cast<float>(d(Engine())) / static_cast<float>(1u << 24);
  return min + (max - min) * t;
}

}  // namespace engine
