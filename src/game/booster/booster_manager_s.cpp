/*
 * Turns a granted booster into a timed effect and decides when a falling player is offered one.
 * UseBooster records a use and starts RunUse, which applies the effect, announces it, waits out
 * TimeUse, then announces the end and removes the effect. Each frame CheckFallHelp may pick a
 * flying booster and send it through ShowGetBooster and ShowAds to the popup's listener; an
 * accepted offer comes back through onGet into UseBooster. BlockCount and isShowingAds hold offers
 * back, and timeShowFly sets the gap between them.
 */
#include "game/booster/booster_manager_s.h"

#include <algorithm>

#include "api/analytics/firebase_logger.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/keyboard.h"
#include "game/datas/app_remote_datas_s.h"
#include "game/datas/shop_data.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/stage_manager_s.h"
#include "kodo/audio/audio_manager.h"

namespace {

// Null when there is no gameplay manager or it has no player, so callers test the result each
// time.
PlayerS* ThePlayer() {
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  return gameplay ? gameplay->Player() : nullptr;
}

// Read again at each reset of the delay, so a changed remote value counts from the next reset on.
float DelayBase() {
  AppRemoteDatasS* remote = AppRemoteDatasS::Ins();
  return remote ? remote->TimeDelayShowFlyVehicle : 30.0f;
}

float DelayIncrease() {
  AppRemoteDatasS* remote = AppRemoteDatasS::Ins();
  return remote ? remote->TimeDelayShowFlyVehicleIncrease : 30.0f;
}

}  // namespace

void BoosterManagerS::OnFirstFrame() {
  StageManagerS::OnLoadWorldComplete.Subscribe(this, &BoosterManagerS::OnWorldLoaded);
  fallHelpCaller.SetDelayTime(DelayBase());
}

void BoosterManagerS::FrameTick() {
  CheckFallHelp();
  using engine::Key;
  if (engine::Keyboard::present() && engine::Keyboard::GetKey(Key::B) &&
      engine::Keyboard::GetKeyDown(Key::R)) {
    StopAllBooster();
  }
}

void BoosterManagerS::UseBooster(BoosterS* booster, const std::string& placement) {
  if (!booster) {
    engine::Log::Error("BoosterManagerS: UseBooster without a booster (placement \"" + placement + "\")");
    return;
  }
  API::LogEvent::FirebaseLogger::LogEvent("use_booster", {{"id", booster->ID}, {"placement", placement}});
  // Ended uses are cleared out here, not when they end, so uses_ can hold stale entries and its
  // readers must test IsRunning as well.
  std::erase_if(uses_, [](const Use& u) { return !u.routine.IsRunning(); });
  Use use{booster, engine::Time::time() + booster->TimeUse, {}};
  uses_.push_back(use);
  uses_.back().routine = StartRoutine(RunUse(booster));
}

engine::Routine BoosterManagerS::RunUse(BoosterS* booster) {
  // After the wait the booster is reached only through this Ref; if it gives null by then, neither
  // the end event nor RemoveBoost happens.
  const engine::Ref<BoosterS> keep(booster);
  if (PlayerS* p = ThePlayer()) booster->Boost(*p);
  OnUpdateBoosterState.Invoke(booster, true);
  // Game time: a pause freezes the use.
  co_await engine::WaitSeconds(static_cast<float>(booster->TimeUse));
  if (BoosterS* b = keep.Get()) {
    OnUpdateBoosterState.Invoke(b, false);
    // Looked up afresh, since the player found before the wait may no longer be the current one.
    if (PlayerS* p = ThePlayer()) b->RemoveBoost(*p);
  }
}

// Compares the booster object itself, not its ID as the buttons do with HasSameID.
bool BoosterManagerS::IsUsing(const BoosterS* booster) const {
  return std::any_of(uses_.begin(), uses_.end(),
                     [booster](const Use& u) { return u.booster.Get() == booster && u.routine.IsRunning(); });
}

std::vector<BoosterManagerS::ActiveBooster> BoosterManagerS::ActiveBoosters() const {
  std::vector<ActiveBooster> running;
  for (const Use& u : uses_) {
    if (u.booster && u.routine.IsRunning()) running.push_back({u.booster, u.endTime});
  }
  return running;
}

void BoosterManagerS::StopAllBooster() {
  // A stopped routine never reaches the end of RunUse, so the loop below sends the end event and
  // removes the effect in its place. It does so for each booster in allBooster, running or not;
  // one left out of that list would keep its effect.
  for (const Use& u : uses_) StopRoutine(u.routine);
  uses_.clear();
  PlayerS* p = ThePlayer();
  for (const auto& ref : allBooster) {
    BoosterS* b = ref.Get();
    if (!b) continue;
    OnUpdateBoosterState.Invoke(b, false);
    if (p) b->RemoveBoost(*p);
  }
}

void BoosterManagerS::ShowAds(const std::string& id, const std::string& name, const std::string& desc,
                              int price, const std::string& avatar, GiftType giftType,
                              std::function<void()> sucess) {
  engine::Ref<BoosterManagerS> self(this);
  GiftOffer offer{.id = id,
                  .name = name,
                  .desc = desc,
                  .price = price,
                  .avatar = avatar,
                  .giftType = giftType,
                  .onGet =
                      [sucess] {
                        if (sucess) sucess();
                      },
                  .onClose =
                      [self] {
                        if (BoosterManagerS* m = self.Get()) m->isShowingAds = false;
                      }};
  // The offer goes out by reference, so a listener's change to `shown` can be read right after the
  // call.
  OnOfferGift.Invoke(offer);
  // No popup (the screen is missing, and named by whoever looked for it): the fall help stays free.
  if (offer.shown) {
    isShowingAds = true;
    // The popup pauses the game; its sound plays through that.
    if (const GameAudioConfigS* sounds = GameAudio()) {
      if (auto* audio = KodoExtension::Audio::AudioManager::Ins())
        audio->PlayUnpausedSFX(sounds->BoosterOffer);
    }
  }
}

void BoosterManagerS::ShowGetBooster(BoosterS* booster, std::function<void()> sucess) {
  if (!booster) return;
  engine::Ref<BoosterManagerS> self(this);
  engine::Ref<BoosterS> b(booster);
  ShowAds(booster->ID, booster->Name, booster->Description, booster->Price, booster->Avatar,
          GiftType::Booster, [self, b, sucess] {
            // The booster starts before the caller's own callback runs.
            if (BoosterManagerS* m = self.Get()) m->UseBooster(b.Get(), "popup");
            if (sucess) sucess();
          });
}

void BoosterManagerS::ShowGetShop(ShopDataS* item) {
  if (!item) return;
  engine::Ref<ShopDataS> keep(item);
  ShowAds(item->ID, item->Name, item->Description, item->Price, item->Avatar, GiftType::ShopItem, [keep] {
    if (ShopDataS* i = keep.Get()) i->Own("popup");
  });
}

void BoosterManagerS::CheckFallHelp() {
  if (BlockCount > 0 || isShowingAds) return;
  PlayerS* p = ThePlayer();
  // With the default limit of -25, a velocity of -30 passes, while -20 or exactly -25 does not.
  if (!p || !p->IsAlive() || !(p->FallVelocity() < fallVelocityHelp)) return;
  if (flyBooster.empty() || !fallHelpCaller.Call()) return;
  // Counted as declined in advance; only the callback below, run when the reward is taken, sets
  // the count back to 0.
  ++timeShowFly;
  ResetShowFlyPopupTime();
  FlyBoosterS* pick =
      flyBooster[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(flyBooster.size())))]
          .Get();
  engine::Ref<BoosterManagerS> self(this);
  ShowGetBooster(pick, [self] {
    if (BoosterManagerS* m = self.Get()) {
      m->timeShowFly = 0;
      m->ResetShowFlyPopupTime();
    }
  });
}

// With the fallback values of 30 and 30, the first offer sets a delay of 30 + 30 * 1 = 60 seconds
// and the second 90; taking one brings it back to 30.
void BoosterManagerS::ResetShowFlyPopupTime() {
  fallHelpCaller.SetDelayTime(DelayBase() + DelayIncrease() * static_cast<float>(timeShowFly));
  fallHelpCaller.ResetNextTime();
}
