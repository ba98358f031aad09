#pragma once
// Playing a rewarded ad and then acting on its reward, the same way everywhere: the reward acts once,
// only for an ad that paid out, and only while the object it belongs to is still there.
#include <functional>
#include <string>

namespace engine {
class Object;
}  // namespace engine

namespace API::Ads {

/// The answer handler for one rewarded request: the first answer decides, and `granted` runs on a paid
/// one while `owner` (when given) is alive. Later answers do nothing.
std::function<void(bool)> GrantOnce(std::function<void()> granted, const engine::Object* owner = nullptr);

/// Plays the rewarded ad at `placement`, then GrantOnce(granted, owner). Without an ad manager nothing
/// plays and nothing is granted: one error line names `caller` and the placement, and the result is false.
bool ShowRewardedThen(const std::string& placement, const std::string& caller, std::function<void()> granted,
                      const engine::Object* owner = nullptr);

}  // namespace API::Ads
