#include "game/booster/booster_count_down_s.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/booster/booster_manager_s.h"

// Filled in and subscribed when made, as the booster buttons are: a booster that starts before the
// screen first opens shows on it.
void BoosterCountDownS::OnCreate() {
  const BoosterS* b = booster.Get();
  if (!b) {
    engine::Log::Error("BoosterCountDownS '" + name() + "': booster '" + booster.path() + "' is missing");
  } else if (engine::ui::Image* a = avatar.Get()) {
    a->sprite = b->Avatar;
  }
  BoosterManagerS::OnUpdateBoosterState.Subscribe(this, &BoosterCountDownS::OnUpdateState);
}

void BoosterCountDownS::OnFirstFrame() { ToggleUse(inUse_); }

void BoosterCountDownS::OnUpdateState(BoosterS* b, bool value) {
  const BoosterS* mine = booster.Get();
  if (!mine || !mine->HasSameID(b)) return;
  ToggleUse(value);
  if (value) {
    if (CountDownGroupS* c = countDown.Get()) c->CountDown(static_cast<float>(b->TimeUse));
  }
}

void BoosterCountDownS::ToggleUse(bool value) {
  inUse_ = value;
  if (CountDownGroupS* c = countDown.Get()) c->sceneObject().SetActive(value);
}
