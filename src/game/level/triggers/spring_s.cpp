/*
 * PlayerJump is the one launch path: passing through, standing and SpringBombS all end in it. The
 * squash is skipped when the object has no SpringAnimation.
 */
#include "game/level/triggers/spring_s.h"

#include "game/level/level_sound.h"
#include "game/player/player_s.h"

void SpringS::OnFirstFrame() { anim = GetComponent<KodoExtension::Animation::SpringAnimation>(); }

void SpringS::PlayerJump(PlayerS& player) {
  player.SupperJump(force);
  if (KodoExtension::Animation::SpringAnimation* a = anim.Get()) a->Play({});
  LevelSound::PlayAt(sound, transform().position());
}
