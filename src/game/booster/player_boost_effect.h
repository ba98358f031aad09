#pragma once
// The boost trail of the player: plays while he is boosted, or (with showEnvSpeedUp) while the
// environment pushes him near his top speed. Left empty, `biker` is the PlayerS above it and `particle`
// the ParticlePlayer on it or below.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class ParticlePlayer;
class PlayerS;

class PlayerBoostEffect : public engine::Component {
 public:
  engine::Ref<PlayerS> biker;
  engine::Ref<ParticlePlayer> particle;
  bool showEnvSpeedUp = false;

  /// State: the environment's speed-up shows this frame.
  bool envSpeedUp = false;

  void OnCreate() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<PlayerBoostEffect>& t);
};
