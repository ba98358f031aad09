/*
 * Connects events raised by the stage, booster and trigger code to the screens that answer them,
 * so that code need not open the screens itself. InstallScreenRequests subscribes one free
 * function per event, and these go through the shared GUI controller. ScreensOfPlay separately
 * lists screen names for preparing in advance.
 */
#include "game/gui/screen_requests.h"

#include "engine/core/log.h"
#include "game/booster/booster_manager_s.h"
#include "game/gui/clear_stage_gui_s.h"
#include "game/gui/currency_gui_s.h"
#include "game/gui/gift_gui_s.h"
#include "game/gui/load_world_gui_s.h"
#include "game/gui/play_gui_s.h"
#include "game/gui/restart_game_gui_s.h"
#include "game/gui/rip_gui_s.h"
#include "game/gui/setting_gui_s.h"
#include "game/level/triggers/restart_trigger_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "kodo/gui/gui_controller.h"

namespace {

using KodoExtension::GUI::GUIController;

// A missing screen template is logged by the controller each time it is asked for.

void ShowLoadScreen(bool show) {
  if (show) {
    GUIController::Ins()->Open<LoadWorldGUIS>();
  } else {
    GUIController::Ins()->Close<LoadWorldGUIS>();
  }
}

// A reward that earns the screen never reaches the bike branch here, even if it also unlocked one.
// A bike's own popup is asked for only when the screen is not earned.
void ShowStageClear(const StageClearReward& reward) {
  if (reward.earnsScreen) {
    if (ClearStageGUIS* screen = GUIController::Ins()->Open<ClearStageGUIS>()) {
      screen->SetUp(reward);
    } else {
      engine::Log::Error(
          "The stage-clear screen ClearStageGUIS did not load; its reward is kept but not shown");
    }
  } else if (reward.bikeUnlocked && reward.bike) {
    if (BoosterManagerS* boosters = BoosterManagerS::Ins()) boosters->ShowGetShop(reward.bike);
  }
}

// The offer is also the reply: shown is set only once the popup is open and filled in, so whoever
// raised the event can tell when it did not open. The callbacks are moved out of the offer, which
// no longer holds them afterwards; on the early return they stay with it.
void ShowGift(GiftOffer& offer) {
  GiftGUIS* gift = GUIController::Ins()->Open<GiftGUIS>();
  if (!gift) return;
  gift->SetUp(offer.id, offer.name, offer.desc, offer.price, offer.avatar, false, offer.giftType,
              std::move(offer.onGet));
  gift->OnClose(std::move(offer.onClose));
  offer.shown = true;
}

void ShowRestart() { GUIController::Ins()->Open<RestartGameGUIS>(); }

}  // namespace

// The handlers are free functions with no owner to end their subscriptions, so the static flag
// keeps a second call from making each event run its handler twice.
void InstallScreenRequests() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  StageManagerS::OnShowLoadScreen.Subscribe(ShowLoadScreen);
  CheckPointS::OnStageClearReward.Subscribe(ShowStageClear);
  BoosterManagerS::OnOfferGift.Subscribe(ShowGift);
  RestartTriggerS::OnOfferRestart.Subscribe(ShowRestart);
}

// Names are taken from the types, so a renamed class needs no string changed here.
std::vector<std::string> ScreensOfPlay() {
  using KodoExtension::GUI::SimpleClassNameOf;
  return {SimpleClassNameOf<PlayGUIS>(),        SimpleClassNameOf<CurrencyGUIS>(),
          SimpleClassNameOf<RipGUIS>(),         SimpleClassNameOf<ClearStageGUIS>(),
          SimpleClassNameOf<GiftGUIS>(),        SimpleClassNameOf<LoadWorldGUIS>(),
          SimpleClassNameOf<RestartGameGUIS>(), SimpleClassNameOf<SettingGUIS>()};
}
