#pragma once
// The ride hum of a rider, the player's or a bot's: silent below a walking pace, then its pitch and
// gain climb with speed up to the rider's top speed (a full boost).
#include "engine/math/mathf.h"

namespace RideSound {

/// The hum plays above this speed, m/s, and not in (near) pauses.
constexpr float kMinSpeed = 5.0f;
constexpr float kMinTimeScale = 0.1f;
constexpr float kPitchSlow = 0.8f;
constexpr float kPitchFast = 1.35f;
constexpr float kGainSlow = 0.55f;

struct Level {
  float pitch;
  float gain;
};

/// From the threshold speed (slow pitch, low gain) to `topSpeed` (fast pitch, full gain).
inline Level At(float speed, float topSpeed) {
  const float t = engine::mathf::InverseLerp(kMinSpeed, topSpeed, speed);
  return {engine::mathf::Lerp(kPitchSlow, kPitchFast, t), engine::mathf::Lerp(kGainSlow, 1.0f, t)};
}

}  // namespace RideSound
