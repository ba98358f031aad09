#pragma once
// Runs boosters. For now it reports each use and keeps which boosters run until when; what each
// booster does to the player, the offers and the fall help come with the boosters.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/datas/booster/booster.h"
#include "kodo/core/singleton.h"

class BoosterManagerS : public KodoExtension::Singleton<BoosterManagerS> {
 public:
  struct ActiveBooster {
    engine::Ref<BoosterS> booster;
    /// Game time (seconds) at which this use ends.
    double endTime = 0;
  };

  /// One use of `booster` for its TimeUse seconds of game time. A second use while one runs is a
  /// second entry; `placement` says where it was granted ("button", "map", "popup", "revive").
  void UseBooster(BoosterS* booster, const std::string& placement);
  /// Whether some use of `booster` has not ended yet.
  bool IsUsing(const BoosterS* booster) const;
  /// Uses that have not ended yet.
  std::vector<ActiveBooster> ActiveBoosters() const;

 private:
  std::vector<ActiveBooster> active_;
};
