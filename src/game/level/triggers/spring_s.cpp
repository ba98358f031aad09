#include "game/level/triggers/spring_s.h"

#include "game/player/player_s.h"
#include "kodo/audio/audio_manager.h"

void SpringS::OnFirstFrame() { anim = GetComponent<KodoExtension::Animation::SpringAnimation>(); }

void SpringS::PlayerJump(PlayerS& player) {
  player.SupperJump(force);
  if (KodoExtension::Animation::SpringAnimation* a = anim.Get()) a->Play({});
  if (auto* audio = KodoExtension::Audio::AudioManager::Ins()) audio->PlaySFX(sound);
}
