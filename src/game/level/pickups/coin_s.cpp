#include "game/level/pickups/coin_s.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/datas/data_manager_s.h"
#include "game/level/level_sound.h"

void CoinS::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  sceneObject().SetActive(false);
  // A coin on the course is worth what it says; one icon flies to the bar.
  if (rewardValue > 0) DataManagerS::GetCoin(rewardValue, 1);
  LevelSound::PlayAt(collectSound, transform().position());
}
