/*
 * Ties a reward to one ad answer: ShowRewardedThen hands AdManager the handler that GrantOnce
 * builds.
 */
#include "api/ads/rewarded_ad.h"

#include <memory>
#include <utility>

#include "api/ads/ad_manager.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace API::Ads {

std::function<void(bool)> GrantOnce(std::function<void()> granted, const engine::Object* owner) {
  // Shared so that a copied handler still answers once.
  auto pending = std::make_shared<std::function<void()>>(std::move(granted));
  // The id is kept instead of the pointer, so a late answer looks the owner up without touching a
  // destroyed object; 0 means no owner to check.
  const engine::InstanceId ownerId = owner ? owner->GetInstanceID() : 0;
  return [pending, ownerId](bool paid) {
    // Emptied before the checks, so an unpaid answer uses up the request too.
    std::function<void()> act = std::exchange(*pending, nullptr);
    if (!paid || !act) return;
    if (ownerId != 0 && !engine::Object::Find(ownerId)) return;
    act();
  };
}

bool ShowRewardedThen(const std::string& placement, const std::string& caller, std::function<void()> granted,
                      const engine::Object* owner) {
  AdManager* ads = AdManager::Ins();
  if (!ads) {
    engine::Log::Error(caller + ": no AdManager for the rewarded ad \"" + placement + "\"; nothing granted");
    return false;
  }
  ads->ShowRewardedVideo(placement, GrantOnce(std::move(granted), owner));
  return true;
}

}  // namespace API::Ads
