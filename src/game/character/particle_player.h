#pragma once
// Starts and stops a particle effect without restarting it: Play while playing and Stop while stopped do
// nothing, so callers may ask every frame. The effect is the authored one, else the first found on this
// object or below.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/particles/particle_system.h"

class ParticlePlayer : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particle;
  /// What this player last asked for.
  bool isPlaying = false;

  void Play();
  void Stop();

  void OnCreate() override;

  static void Reflect(engine::TypeBuilder<ParticlePlayer>& t) {
    t.Field("particle", &ParticlePlayer::particle);
  }
};
