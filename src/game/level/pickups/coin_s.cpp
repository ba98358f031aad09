#include "game/level/pickups/coin_s.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "kodo/audio/audio_manager.h"

void CoinS::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  sceneObject().SetActive(false);
  if (auto* audio = KodoExtension::Audio::AudioManager::Ins()) audio->PlaySFX(collectSound);
}
