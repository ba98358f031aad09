/*
 * Finds the effect at creation, then passes on only those Play and Stop calls that change the
 * flag.
 */
#include "game/character/particle_player.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

void ParticlePlayer::OnCreate() {
  if (!particle) particle = sceneObject().GetComponentInChildren<engine::ParticleSystem>(true);
  if (!particle) {
    engine::Log::Error("ParticlePlayer on " + sceneObject().name() + ": no ParticleSystem to play");
  }
}

void ParticlePlayer::Play() {
  if (isPlaying) return;
  isPlaying = true;
  // The flag is already set, so without an effect the call is simply skipped.
  if (engine::ParticleSystem* p = particle.Get()) p->Play();
}

void ParticlePlayer::Stop() {
  if (!isPlaying) return;
  isPlaying = false;
  if (engine::ParticleSystem* p = particle.Get()) p->Stop();
}
