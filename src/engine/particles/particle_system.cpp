/*
 * Simulates one particle effect on the CPU. FrameTick passes the frame time to Simulate, which
 * ages and moves the live particles and then, while playing, walks through the effect's cycle and
 * emits from the rate and the bursts. Live particles fill the first `count_` slots of `buffer_`,
 * and Prepare must have sized that buffer and the burst counters before anything is emitted.
 * Random values come from the effect's own generator, which Play reseeds, so the order of draws in
 * Emit is part of what a seed reproduces.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startColor2", &ParticleSystem::startColor2)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("randomSeed", &ParticleSystem::randomSeed);
}

// Called from Play and every Simulate, so changed settings take effect while running. Shrinking
// drops the particles beyond the new capacity. A changed number of bursts zeroes all counters, so
// bursts already fired in this cycle become due again.
void ParticleSystem::Prepare() {
  const auto capacity = static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxCapacity));
  if (buffer_.size() != capacity) {
    buffer_.resize(capacity);
    count_ = std::min(count_, static_cast<int>(capacity));
  }
  if (burstsFired_.size() != bursts.size()) burstsFired_.assign(bursts.size(), 0);
}

void ParticleSystem::Play() {
  Prepare();
  SetTicking(true);
  // Playing again during a run does not restart it.
  if (playing_) return;
  playing_ = true;
  // The seed fills the high 32 bits and the start count the low ones: seed 7 gives 7 * 2^32, then
  // 7 * 2^32 + 1. Successive runs differ, yet the series repeats after SetRandomSeed.
  random_.Seed((static_cast<std::uint64_t>(randomSeed) << 32) | starts_++);
  time_ = 0;
  rateCarry_ = 0;
  std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
}

// Without `clear`, emission ends but live particles go on ageing until they die.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
  randomSeed = seed;
  starts_ = 0;
}

void ParticleSystem::OnCreate() { Prepare(); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// A hidden effect shows nothing when it comes back: it starts afresh.
void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::FrameTick() {
  if (playing_ || count_ > 0) Simulate(Time::deltaTime());
  // Over and empty: nothing to move until it plays again.
  if (!playing_ && count_ == 0) SetTicking(false);
}

// Ageing comes before emission, so particles born in this step are not moved until the next. The
// negated test also rejects NaN.
void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0)) return;
  Prepare();
  Age(seconds);
  if (!playing_) return;
  const float cycle = CycleLength();
  float remaining = seconds;
  // A long step crosses several cycles; the bound keeps a huge one from spinning.
  for (int wraps = 0; remaining > 0 && wraps < 1000; ++wraps) {
    if (!looping && time_ >= cycle) break;
    // Each pass ends at the step's end or the cycle's, whichever is nearer. Looping with a cycle
    // of 2 from time 1.5, a step of 3 splits into 0.5, 2 and 0.5 and ends at time 0.5.
    const float step = std::min(remaining, cycle - time_);
    EmitSpan(time_ + step, step);
    time_ += step;
    remaining -= step;
    if (time_ >= cycle) {
      if (!looping) {
        time_ = cycle;
        break;
      }
      // The burst counters restart with the cycle; `rateCarry_` is kept, so no fraction of a
      // particle is lost at the wrap.
      time_ = 0;
      std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
    }
  }
  // A one-shot effect counts as playing until its last particle has died.
  if (!looping && time_ >= cycle && count_ == 0) playing_ = false;
}

void ParticleSystem::Age(float seconds) {
  Vector3 g{0, -kGravity * gravityModifier, 0};
  if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0) {
    // Local particles move in the transform's axes, so gravity is turned into them to keep pulling
    // down in the world.
    g = transform().InverseTransformDirection(g);
  }
  for (int i = 0; i < count_;) {
    Particle& p = buffer_[static_cast<std::size_t>(i)];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last live particle takes the dead one's place.
      p = buffer_[static_cast<std::size_t>(--count_)];
      // The index stays put so that the particle moved into this slot is aged too. The order of
      // particles is therefore not stable.
      continue;
    }
    p.velocity += g * seconds;
    p.position += p.velocity * seconds;
    ++i;
  }
}

void ParticleSystem::EmitSpan(float until, float seconds) {
  // Fractions carry over: at rate 10, a span of 0.25 s makes 2.5, emits 2 and keeps 0.5; the next
  // makes 3.0 and emits 3.
  rateCarry_ += std::max(rateOverTime, 0.0f) * seconds;
  const float whole = std::floor(rateCarry_);
  rateCarry_ -= whole;
  // Compared as a float first, because converting one beyond int's range is undefined.
  Emit(whole > static_cast<float>(kMaxCapacity) ? kMaxCapacity : static_cast<int>(whole));
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    const ParticleBurst& b = bursts[i];
    const int cycles = std::max(b.cycles, 1);
    const float interval = std::max(b.interval, 0.0f);
    // Every repeat due before the end of the span fires, a late one (a negative time) at once.
    while (burstsFired_[i] < cycles) {
      // Time 0.5, interval 0.25 and three cycles fall due at 0.5, 0.75 and 1.0. A span ending at
      // 0.75 fires just the first, as the end is excluded.
      const float at = b.time + static_cast<float>(burstsFired_[i]) * interval;
      if (at >= until) break;
      Emit(b.count);
      // Counted even when the buffer was full, so particles that found no room are not made up
      // later.
      ++burstsFired_[i];
    }
  }
}

void ParticleSystem::Emit(int n) {
  n = std::min(n, static_cast<int>(buffer_.size()) - count_);
  if (n <= 0) return;
  const bool world = simulationSpace == ParticleSimulationSpace::World;
  const Transform& t = transform();
  const Quaternion rotation = world ? t.rotation() : Quaternion::Identity();
  // An angle of 0 gives 1, straight along z; 90 gives 0, a half sphere; 180 gives -1, the full
  // sphere.
  const float cosAngle = std::cos(mathf::Clamp(shapeAngle, 0, 180) * mathf::kDeg2Rad);
  const float radius = std::max(shapeRadius, 0.0f);
  for (int k = 0; k < n; ++k) {
    // Uniform over the cap of the unit sphere inside the cone.
    const float z = random_.Range(cosAngle, 1.0f);
    const float phi = random_.Value() * 2 * mathf::kPi;
    const float s = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 dir{s * std::cos(phi), s * std::sin(phi), z};
    Vector3 start{};
    if (radius > 0) {
      const float pz = random_.Range(-1.0f, 1.0f);
      const float pphi = random_.Value() * 2 * mathf::kPi;
      const float ps = std::sqrt(std::max(0.0f, 1 - pz * pz));
      // The cube root spreads points evenly through the volume: a draw of 0.125 lands at half the
      // radius, which encloses an eighth of the ball.
      const float r = radius * std::cbrt(random_.Value());
      start = Vector3{ps * std::cos(pphi), ps * std::sin(pphi), pz} * r;
    }
    Particle& p = buffer_[static_cast<std::size_t>(count_++)];
    p.position = world ? t.TransformPoint(start) : start;
    // Only the rotation is applied to the direction, so the transform's scale does not change the
    // speed.
    p.velocity = (world ? rotation * dir : dir) * random_.Range(startSpeed.min, startSpeed.max);
    p.lifetime = random_.Range(startLifetime.min, startLifetime.max);
    p.size = random_.Range(startSize.min, startSize.max);
    p.color = Color::LerpUnclamped(startColor, startColor2, random_.Value());
    p.age = 0;
  }
}

}  // namespace engine
