#pragma once
// Runs boosters: each use switches its effect on for its TimeUse seconds of game time and off again,
// announced on OnUpdateBoosterState. Also offers a flying booster when the player falls fast, spaced by
// a delay that grows with every offer declined.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/booster/kinds/fly_booster.h"
#include "game/datas/booster/booster.h"
#include "kodo/common/delay_caller.h"
#include "kodo/core/singleton.h"

class ShopDataS;
class WorldDataS;

enum class GiftType { Booster, ShopItem };

/// An item offered in the gift popup, for a rewarded ad (GiftGUIS::SetUp takes these fields).
struct GiftOffer {
  std::string id;
  std::string name;
  std::string desc;
  int price = 0;
  std::string avatar;
  GiftType giftType = GiftType::Booster;
  /// The reward, at most once.
  std::function<void()> onGet;
  /// The popup closed, with or without the reward.
  std::function<void()> onClose;
  /// Set by the listener that put the popup up.
  bool shown = false;
};

class BoosterManagerS : public KodoExtension::Singleton<BoosterManagerS> {
 public:
  struct ActiveBooster {
    engine::Ref<BoosterS> booster;
    /// Game time (seconds) at which this use ends.
    double endTime = 0;
  };

  /// The boosters the fall help picks from.
  std::vector<engine::AssetRef<FlyBoosterS>> flyBooster;
  /// Every booster, for stopping them all.
  std::vector<engine::AssetRef<BoosterS>> allBooster;
  /// Vertical velocity (negative) below which the player counts as falling fast.
  float fallVelocityHelp = -25;
  KodoExtension::DelayCaller fallHelpCaller;
  bool isShowingAds = false;
  int timeShowFly = 0;
  /// Open popup-blocking areas; zeroed by every completed world load.
  int BlockCount = 0;

  /// Raised true when a use starts and false when it ends.
  static inline engine::Event<BoosterS*, bool> OnUpdateBoosterState;
  /// A gift popup is asked for; the screens put it up and mark the offer shown.
  static inline engine::Event<GiftOffer&> OnOfferGift;

  /// One use of `booster` for its TimeUse seconds of game time. A second use while one runs counts on
  /// its own, and the first one's end switches the effect off; `placement` says where it was granted.
  void UseBooster(BoosterS* booster, const std::string& placement);
  bool IsUsing(const BoosterS* booster) const;
  std::vector<ActiveBooster> ActiveBoosters() const;
  void StopAllBooster();

  void ShowGetBooster(BoosterS* booster, std::function<void()> sucess);
  void ShowGetShop(ShopDataS* item);
  void ShowAds(const std::string& id, const std::string& name, const std::string& desc, int price,
               const std::string& avatar, GiftType giftType, std::function<void()> sucess);
  void CheckFallHelp();
  void ResetShowFlyPopupTime();

  void OnFirstFrame() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<BoosterManagerS>& t) {
    t.Field("flyBooster", &BoosterManagerS::flyBooster)
        .Field("allBooster", &BoosterManagerS::allBooster)
        .Field("fallVelocityHelp", &BoosterManagerS::fallVelocityHelp);
  }

 private:
  struct Use {
    engine::Ref<BoosterS> booster;
    double endTime = 0;
    engine::RoutineHandle routine;
  };
  engine::Routine RunUse(BoosterS* booster);
  void OnWorldLoaded(WorldDataS*) { BlockCount = 0; }

  std::vector<Use> uses_;
};
