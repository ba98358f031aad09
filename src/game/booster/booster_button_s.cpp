#include "game/booster/booster_button_s.h"

#include "engine/core/log.h"
#include "game/booster/booster_manager_s.h"

// Filled in and subscribed when made, so that a prepared play screen's first open allocates nothing
// and a booster that starts before it shows on it.
void BoosterButtonS::OnCreate() {
  BoosterS* b = booster.Get();
  if (!b) {
    engine::Log::Error("BoosterButtonS '" + name() + "': booster '" + booster.path() +
                       "' is missing; the button stays idle");
    return;
  }
  if (engine::ui::Image* a = avatarImage.Get()) a->sprite = b->Avatar;
  if (engine::ui::Text* t = nameText.Get()) t->SetText(b->Name);
  // Shown idle until the first frame says otherwise; the sprite's room is made here, not then.
  if (engine::ui::Image* bg = bgImage.Get()) bg->sprite = normalBG;
  BoosterManagerS::OnUpdateBoosterState.Subscribe(this, &BoosterButtonS::OnUpdateState);
  if (RewardButtonS* reward = rewardButton.Get()) {
    reward->OnGetSucess.Subscribe(this, &BoosterButtonS::OnClickUse);
    reward->ID = "use_booster_" + b->ID;
  } else {
    engine::Log::Error("BoosterButtonS '" + name() + "': no reward button; booster \"" + b->ID +
                       "\" cannot be bought here");
  }
}

void BoosterButtonS::OnFirstFrame() {
  BoosterS* b = booster.Get();
  if (!b) return;
  ToggleUse(isUse);
  if (RewardButtonS* reward = rewardButton.Get()) reward->SetPrice(b->Price);
}

void BoosterButtonS::OnClickUse() {
  BoosterManagerS* manager = BoosterManagerS::Ins();
  if (!manager) {
    engine::Log::Error("BoosterButtonS '" + name() + "': no BoosterManagerS; booster \"" + booster.path() +
                       "\" not run");
    return;
  }
  manager->UseBooster(booster.Get(), "button");
}

void BoosterButtonS::OnUpdateState(BoosterS* b, bool value) {
  const BoosterS* mine = booster.Get();
  if (!mine || !mine->HasSameID(b)) return;
  ToggleUse(value);
  if (value) {
    if (CountDownGroupS* c = countDown.Get()) c->CountDown(static_cast<float>(b->TimeUse));
  }
}

void BoosterButtonS::ToggleUse(bool value) {
  isUse = value;
  if (engine::ui::Image* bg = bgImage.Get()) bg->sprite = value ? useBG : normalBG;
  if (engine::SceneObject* g = useGroup.Get()) g->SetActive(value);
  if (engine::SceneObject* g = unuseGroup.Get()) g->SetActive(!value);
  if (RewardButtonS* reward = rewardButton.Get()) reward->SetInteractable(!value);
}
