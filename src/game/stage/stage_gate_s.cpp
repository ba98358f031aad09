/*
 * Opens or closes the gate on the first frame, by whether a next world is set, and on entry has
 * the stage manager load that world.
 */
#include "game/stage/stage_gate_s.h"

#include "engine/physics/collider.h"
#include "game/level/level_sound.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/stage/stage_manager_s.h"

void StageGateS::OnFirstFrame() {
  const WorldDataS* next = NextWorld.Get();
  SetOpen(next != nullptr);
  if (engine::ui::TextLabel* label = nameText.Get()) label->SetText(next ? next->Name : "已锁");
}

void StageGateS::SetOpen(bool isOpen) {
  if (engine::Collider* c = mainCollider.Get()) c->SetEnabled(isOpen);
  if (engine::SceneObject* lock = lockObject.Get()) lock->SetActive(!isOpen);
}

void StageGateS::OnPlayerEnter(PlayerS&) {
  WorldDataS* next = NextWorld.Get();
  StageManagerS* stages = StageManagerS::Ins();
  if (!next || !stages) return;
  if (const GameAudioConfigS* sounds = GameAudio())
    LevelSound::PlayAt(sounds->WorldGate, transform().position());
  // The load ends many frames later, so the callback does nothing if the manager is gone by then.
  // While another load runs, Load drops the request and its callback.
  engine::Ref<StageManagerS> manager(stages);
  stages->Load(next, true, [manager] {
    if (StageManagerS* s = manager.Get()) s->GoFirstStage();
  });
}
