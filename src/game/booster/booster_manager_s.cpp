#include "game/booster/booster_manager_s.h"

#include <algorithm>
#include <iterator>

#include "api/analytics/firebase_logger.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
bool Running(const BoosterManagerS::ActiveBooster& use) {
  return use.booster && engine::Time::time() < use.endTime;
}
}  // namespace

void BoosterManagerS::UseBooster(BoosterS* booster, const std::string& placement) {
  if (!booster) {
    engine::Log::Error("BoosterManagerS: UseBooster without a booster (placement \"" + placement + "\")");
    return;
  }
  API::LogEvent::FirebaseLogger::LogEvent("use_booster", {{"id", booster->ID}, {"placement", placement}});
  std::erase_if(active_, [](const ActiveBooster& use) { return !Running(use); });
  active_.push_back({booster, engine::Time::time() + booster->TimeUse});
}

bool BoosterManagerS::IsUsing(const BoosterS* booster) const {
  return std::any_of(active_.begin(), active_.end(), [booster](const ActiveBooster& use) {
    return use.booster.Get() == booster && Running(use);
  });
}

std::vector<BoosterManagerS::ActiveBooster> BoosterManagerS::ActiveBoosters() const {
  std::vector<ActiveBooster> running;
  std::copy_if(active_.begin(), active_.end(), std::back_inserter(running), Running);
  return running;
}
