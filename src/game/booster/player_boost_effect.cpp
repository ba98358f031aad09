/*
 * Finds the rider and the particle effect once, then decides every frame whether the trail plays.
 * References already set are kept, and the hierarchy is searched only for empty ones; while either
 * is missing, the frame step does nothing.
 */
#include "game/booster/player_boost_effect.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/character/particle_player.h"
#include "game/player/player_s.h"

void PlayerBoostEffect::Reflect(engine::TypeBuilder<PlayerBoostEffect>& t) {
  t.Field("biker", &PlayerBoostEffect::biker)
      .Field("particle", &PlayerBoostEffect::particle)
      .Field("showEnvSpeedUp", &PlayerBoostEffect::showEnvSpeedUp);
}

void PlayerBoostEffect::OnCreate() {
  if (!biker) biker = sceneObject().GetComponentInParent<PlayerS>();
  if (!particle) particle = sceneObject().GetComponentInChildren<ParticlePlayer>(true);
  if (!biker)
    engine::Log::Error("PlayerBoostEffect on " + sceneObject().name() + ": no biker (PlayerS) to follow");
  if (!particle)
    engine::Log::Error("PlayerBoostEffect on " + sceneObject().name() + ": no ParticlePlayer to show");
}

void PlayerBoostEffect::FrameTick() {
  const PlayerS* player = biker.Get();
  ParticlePlayer* effect = particle.Get();
  if (!player || !effect) return;
  // Both speeds must agree: with a MaxSpeed of 30 and some environment push, the trail shows only
  // above 25.
  envSpeedUp =
      showEnvSpeedUp && player->EnvironmentSpeed() > 0.01f && player->CurrentSpeed() > player->MaxSpeed() - 5;
  if (player->CurrentBoostSpeed() > 0.01f || envSpeedUp) {
    // Play or Stop is called on every frame, not just on a change, so both have to put up with
    // repeated calls.
    effect->Play();
  } else {
    effect->Stop();
  }
}
