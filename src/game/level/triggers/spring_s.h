#pragma once
// A spring: launches the rider upward when he passes through it or comes down onto it; he never
// counts as landed on it.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "game/level/triggers/player_trigger_s.h"
#include "game/player/player_standing.h"
#include "kodo/animation/spring_animation.h"

class SpringS : public PlayerTriggerS, public IPlayerStanding {
 public:
  /// Vertical launch speed, m/s.
  float force = 25;
  std::string sound;
  /// The squash of the same object, found at the first frame; may be absent.
  engine::Ref<KodoExtension::Animation::SpringAnimation> anim;

  void OnPlayerEnter(PlayerS& player) override { PlayerJump(player); }
  void OnPlayerStanding(PlayerS& player) override { OnPlayerEnter(player); }
  bool IsSkipNextLogics(PlayerS&) override { return true; }
  void PlayerJump(PlayerS& player);

  void OnFirstFrame() override;

  template <class T>
  static void ReflectSpring(engine::TypeBuilder<T>& t) {
    t.Field("force", &SpringS::force).Field("sound", &SpringS::sound);
  }
  static void Reflect(engine::TypeBuilder<SpringS>& t) { ReflectSpring(t); }
};
